// Checks the system digests of the Windows platform layer against digests of
// the same file that another implementation computed on the host:
//   tst_digest_windows FILE md5=HEX sha1=HEX sha256=HEX sha384=HEX sha512=HEX [sha3-256=HEX ...]
// The file is read in 1 MiB pieces, as the hash page reads. Prints one line per
// check and "N passed, N failed" last; exit code 1 on failure.

#include "Checks.h"
#include "SystemDigest.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Named
{
    const char *name;
    platform::DigestKind kind;
    // SHA3 is offered by recent Windows versions only; elsewhere the
    // application falls back to Qt's own, so its absence is no failure.
    bool optional;
};

const Named kKinds[] = {
    {"md5", platform::DigestKind::Md5, false},
    {"sha1", platform::DigestKind::Sha1, false},
    {"sha256", platform::DigestKind::Sha256, false},
    {"sha384", platform::DigestKind::Sha384, false},
    {"sha512", platform::DigestKind::Sha512, false},
    {"sha3-256", platform::DigestKind::Sha3_256, true},
    {"sha3-512", platform::DigestKind::Sha3_512, true},
};

std::string hex(const std::vector<std::uint8_t> &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Empty when the file cannot be read or the system failed.
std::string digestOfFile(const char *path, platform::SystemDigest &digest)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got > 0 && !digest.add(buffer.data(), static_cast<std::size_t>(got)))
            return {};
    }
    if (!in.eof())
        return {};
    return hex(digest.finish());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE name=HEX...\n", argv[0]);
        return 2;
    }
    const char *path = argv[1];
    for (int i = 2; i < argc; ++i) {
        const char *eq = std::strchr(argv[i], '=');
        if (!eq)
            continue;
        const std::string name(argv[i], static_cast<std::size_t>(eq - argv[i]));
        const std::string expected(eq + 1);
        const Named *kind = nullptr;
        for (const Named &k : kKinds)
            if (name == k.name)
                kind = &k;
        if (!kind) {
            check(false, name, "unknown digest name");
            continue;
        }
        std::unique_ptr<platform::SystemDigest> digest = platform::SystemDigest::create(kind->kind);
        if (!digest) {
            check(kind->optional, name, "not offered by this system");
            continue;
        }
        const std::string got = digestOfFile(path, *digest);
        check(got == expected, name, got.empty() ? "no digest" : got);
    }

    // A spent or failed digest never yields a value.
    std::unique_ptr<platform::SystemDigest> spent = platform::SystemDigest::create(platform::DigestKind::Sha256);
    check(spent && !spent->finish().empty() && spent->finish().empty() && !spent->add("x", 1),
          "a finished digest gives nothing more");

    return finishChecks();
}
