// hash_throughput <file> [algorithm-index 0..7] [page|qtcore|openssl]
// Hashes <file> the way the file hash page does ("page", the default: through
// HashPage::computeHash) or with one chosen back end, and prints the digest,
// the wall time and the rate.
#include "FileHasher.h"
#include "HashPage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <array>
#include <cstdio>

namespace {

constexpr std::array<QCryptographicHash::Algorithm, 8> kAlgorithms = {
    QCryptographicHash::Md5,          QCryptographicHash::Sha1,         QCryptographicHash::Sha224,
    QCryptographicHash::Sha256,       QCryptographicHash::Sha384,       QCryptographicHash::Sha512,
    QCryptographicHash::RealSha3_256, QCryptographicHash::RealSha3_512,
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: hash_throughput <file> [algorithm-index 0..7] [page|qtcore|openssl]\n");
        return 2;
    }
    const QString path = args.at(1);
    const int index = args.size() > 2 ? args.at(2).toInt() : 3;
    const QString mode = args.size() > 3 ? args.at(3) : QStringLiteral("page");
    if (index < 0 || index >= int(kAlgorithms.size()))
        return 2;
    const QCryptographicHash::Algorithm algorithm = kAlgorithms[size_t(index)];

    QElapsedTimer timer;
    timer.start();
    QString digest;
    if (mode == QLatin1String("page")) {
        digest = HashPage::computeHash(path, algorithm);
    } else {
        const Digest::Backend backend =
            mode == QLatin1String("openssl") ? Digest::Backend::OpenSsl : Digest::Backend::QtCore;
        if (!Digest::availableBackends().contains(backend)) {
            std::fprintf(stderr, "back end not built\n");
            return 2;
        }
        digest = FileHasher::hash(path, algorithm, backend, [] {
                     QCoreApplication::processEvents();
                     return true;
                 }).hex;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (digest.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const double mib = double(QFileInfo(path).size()) / (1 << 20);
    std::printf("%s  %s  %.3f s  %.0f MiB/s\n", qPrintable(digest), qPrintable(mode), seconds, mib / seconds);
    return 0;
}
