#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>

#include <memory>

// Incremental message digest. OpenSSL's EVP routines, and on Windows the
// system's own cryptography library, use the processor's SHA instructions and
// run several times faster than QCryptographicHash on the same machine; all
// give the same digest, so the choice only affects speed.
class Digest
{
public:
    enum class Backend { QtCore, OpenSsl, System };

    // QtCore always; OpenSsl when the build found it; System on Windows.
    [[nodiscard]] static QList<Backend> availableBackends();
    // The fastest available back end.
    [[nodiscard]] static Backend preferredBackend();

    explicit Digest(QCryptographicHash::Algorithm algorithm, Backend backend = preferredBackend());
    ~Digest();
    Digest(const Digest &) = delete;
    Digest &operator=(const Digest &) = delete;

    void addData(const char *data, qsizetype length);
    // The raw digest; the object is spent afterwards.
    [[nodiscard]] QByteArray result();

    // The digest of a whole byte array, for callers that hold their data in memory.
    [[nodiscard]] static QByteArray hash(const QByteArray &data, QCryptographicHash::Algorithm algorithm,
                                         Backend backend = preferredBackend());

private:
    class Engine;
    std::unique_ptr<Engine> engine;
};
