#include "SystemDigest.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

const wchar_t *algorithmId(DigestKind kind)
{
    switch (kind) {
    case DigestKind::Md5: return L"MD5";
    case DigestKind::Sha1: return L"SHA1";
    case DigestKind::Sha256: return L"SHA256";
    case DigestKind::Sha384: return L"SHA384";
    case DigestKind::Sha512: return L"SHA512";
    // Offered by recent Windows versions only; older ones refuse the id.
    case DigestKind::Sha3_256: return L"SHA3-256";
    case DigestKind::Sha3_512: return L"SHA3-512";
    }
    return nullptr;
}

bool succeeded(NTSTATUS status)
{
    return status >= 0;
}

DWORD dwordProperty(BCRYPT_HANDLE handle, const wchar_t *name)
{
    DWORD value = 0;
    ULONG written = 0;
    if (!succeeded(BCryptGetProperty(handle, name, reinterpret_cast<PUCHAR>(&value), sizeof value, &written, 0))
        || written != sizeof value)
        return 0;
    return value;
}

} // namespace

struct SystemDigest::State
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    std::vector<UCHAR> hashObject;
    DWORD digestLength = 0;
    bool failed = false;

    ~State()
    {
        if (hash)
            BCryptDestroyHash(hash);
        if (algorithm)
            BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

std::unique_ptr<SystemDigest> SystemDigest::create(DigestKind kind)
{
    auto state = std::make_unique<State>();
    if (!succeeded(BCryptOpenAlgorithmProvider(&state->algorithm, algorithmId(kind), nullptr, 0))) {
        state->algorithm = nullptr;
        return nullptr;
    }
    const DWORD objectLength = dwordProperty(state->algorithm, BCRYPT_OBJECT_LENGTH);
    state->digestLength = dwordProperty(state->algorithm, BCRYPT_HASH_LENGTH);
    if (objectLength == 0 || state->digestLength == 0)
        return nullptr;
    state->hashObject.resize(objectLength);
    if (!succeeded(BCryptCreateHash(state->algorithm, &state->hash, state->hashObject.data(), objectLength,
                                    nullptr, 0, 0))) {
        state->hash = nullptr;
        return nullptr;
    }
    return std::unique_ptr<SystemDigest>(new SystemDigest(std::move(state)));
}

SystemDigest::SystemDigest(std::unique_ptr<State> s) : state(std::move(s)) {}

SystemDigest::~SystemDigest() = default;

bool SystemDigest::add(const void *data, std::size_t length)
{
    auto *bytes = static_cast<const UCHAR *>(data);
    // The length parameter is 32 bits wide: larger blocks go in pieces.
    while (!state->failed && length > 0) {
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(length, std::numeric_limits<ULONG>::max()));
        if (!succeeded(BCryptHashData(state->hash, const_cast<PUCHAR>(bytes), piece, 0)))
            state->failed = true;
        bytes += piece;
        length -= piece;
    }
    return !state->failed;
}

std::vector<std::uint8_t> SystemDigest::finish()
{
    if (state->failed)
        return {};
    std::vector<std::uint8_t> digest(state->digestLength);
    state->failed = true; // the hash object is spent either way
    if (!succeeded(BCryptFinishHash(state->hash, digest.data(), state->digestLength, 0)))
        return {};
    return digest;
}

} // namespace platform
