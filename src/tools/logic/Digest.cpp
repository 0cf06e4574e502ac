#include "Digest.h"

#if ZELVARIX_HAVE_OPENSSL
#include <openssl/evp.h>
#endif
#if ZELVARIX_HAVE_SYSTEM_DIGEST
#include "SystemDigest.h"

#include <optional>
#endif

namespace {

#if ZELVARIX_HAVE_SYSTEM_DIGEST
std::optional<platform::DigestKind> systemKind(QCryptographicHash::Algorithm algorithm)
{
    using platform::DigestKind;
    switch (algorithm) {
    case QCryptographicHash::Md5: return DigestKind::Md5;
    case QCryptographicHash::Sha1: return DigestKind::Sha1;
    case QCryptographicHash::Sha256: return DigestKind::Sha256;
    case QCryptographicHash::Sha384: return DigestKind::Sha384;
    case QCryptographicHash::Sha512: return DigestKind::Sha512;
    case QCryptographicHash::RealSha3_256: return DigestKind::Sha3_256;
    case QCryptographicHash::RealSha3_512: return DigestKind::Sha3_512;
    default: return std::nullopt;
    }
}
#endif

#if ZELVARIX_HAVE_OPENSSL
const EVP_MD *evpDigest(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm) {
    case QCryptographicHash::Md5: return EVP_md5();
    case QCryptographicHash::Sha1: return EVP_sha1();
    case QCryptographicHash::Sha224: return EVP_sha224();
    case QCryptographicHash::Sha256: return EVP_sha256();
    case QCryptographicHash::Sha384: return EVP_sha384();
    case QCryptographicHash::Sha512: return EVP_sha512();
    case QCryptographicHash::RealSha3_224: return EVP_sha3_224();
    case QCryptographicHash::RealSha3_256: return EVP_sha3_256();
    case QCryptographicHash::RealSha3_384: return EVP_sha3_384();
    case QCryptographicHash::RealSha3_512: return EVP_sha3_512();
    default: return nullptr;
    }
}
#endif

} // namespace

// Exactly one is in use: an EVP context, the system's digest, or Qt's own hash.
class Digest::Engine
{
public:
    Engine(QCryptographicHash::Algorithm algorithm, Backend backend)
    {
#if ZELVARIX_HAVE_SYSTEM_DIGEST
        if (backend == Backend::System) {
            // SHA-224 is not offered, and SHA-3 only by recent Windows versions.
            if (const auto kind = systemKind(algorithm))
                system = platform::SystemDigest::create(*kind);
            if (system)
                return;
        }
#endif
#if ZELVARIX_HAVE_OPENSSL
        const EVP_MD *md = backend == Backend::OpenSsl ? evpDigest(algorithm) : nullptr;
        if (md) {
            ctx = EVP_MD_CTX_new();
            if (ctx && EVP_DigestInit_ex(ctx, md, nullptr) != 1) {
                EVP_MD_CTX_free(ctx);
                ctx = nullptr;
            }
        }
        if (ctx)
            return;
#endif
        Q_UNUSED(backend);
        // Algorithms the chosen back end lacks (the Keccak and BLAKE2 variants) stay with Qt.
        qt = std::make_unique<QCryptographicHash>(algorithm);
    }

    ~Engine()
    {
#if ZELVARIX_HAVE_OPENSSL
        EVP_MD_CTX_free(ctx);
#endif
    }

    void addData(const char *data, qsizetype length)
    {
        if (length <= 0)
            return;
#if ZELVARIX_HAVE_SYSTEM_DIGEST
        if (system) {
            system->add(data, static_cast<std::size_t>(length));
            return;
        }
#endif
#if ZELVARIX_HAVE_OPENSSL
        if (ctx) {
            if (EVP_DigestUpdate(ctx, data, static_cast<size_t>(length)) != 1)
                failed = true;
            return;
        }
#endif
        qt->addData(QByteArrayView(data, length));
    }

    QByteArray result()
    {
#if ZELVARIX_HAVE_SYSTEM_DIGEST
        if (system) {
            // Empty when any step failed, as with OpenSSL.
            const std::vector<std::uint8_t> raw = system->finish();
            return QByteArray(reinterpret_cast<const char *>(raw.data()), static_cast<qsizetype>(raw.size()));
        }
#endif
#if ZELVARIX_HAVE_OPENSSL
        if (ctx) {
            QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
            unsigned int size = 0;
            if (failed || EVP_DigestFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()), &size) != 1)
                return {};
            out.truncate(static_cast<qsizetype>(size));
            return out;
        }
#endif
        return qt->result();
    }

private:
#if ZELVARIX_HAVE_SYSTEM_DIGEST
    std::unique_ptr<platform::SystemDigest> system;
#endif
#if ZELVARIX_HAVE_OPENSSL
    EVP_MD_CTX *ctx = nullptr;
    bool failed = false;
#endif
    std::unique_ptr<QCryptographicHash> qt;
};

QList<Digest::Backend> Digest::availableBackends()
{
    QList<Backend> backends = {Backend::QtCore};
#if ZELVARIX_HAVE_OPENSSL
    backends.append(Backend::OpenSsl);
#endif
#if ZELVARIX_HAVE_SYSTEM_DIGEST
    backends.append(Backend::System);
#endif
    return backends;
}

Digest::Backend Digest::preferredBackend()
{
    return availableBackends().last();
}

Digest::Digest(QCryptographicHash::Algorithm algorithm, Backend backend)
    : engine(std::make_unique<Engine>(algorithm, backend))
{
}

Digest::~Digest() = default;

void Digest::addData(const char *data, qsizetype length)
{
    engine->addData(data, length);
}

QByteArray Digest::result()
{
    return engine->result();
}

QByteArray Digest::hash(const QByteArray &data, QCryptographicHash::Algorithm algorithm, Backend backend)
{
    Digest digest(algorithm, backend);
    digest.addData(data.constData(), data.size());
    return digest.result();
}
