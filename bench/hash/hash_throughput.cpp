// hash_throughput <file> [algorithm-index 0..7] [page|all|qtcore|openssl]
// Hashes <file> the way the file hash page does ("page", the default: on the
// page's worker thread while this thread runs an event loop with a 10 ms
// heartbeat; "all": every algorithm from one read, as with "Все алгоритмы",
// printing a digest per line) or with one chosen back end on this thread, and
// prints the digest, the wall time and the rate; "page" and "all" add the
// longest gap between heartbeats, the longest the event loop stalled.
#include "FileHasher.h"
#include "HashJob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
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
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Hashes a file once and prints the time, digest and longest stall."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the file to hash"));
    parser.addPositionalArgument(QStringLiteral("algorithm"), QStringLiteral("index 0..7 of the page's list (3)"),
                                 QStringLiteral("[algorithm]"));
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("page, all, qtcore or openssl (page)"),
                                 QStringLiteral("[mode]"));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.size() > 3)
        parser.showHelp(2);
    const QString path = args.at(0);
    const int index = args.size() > 1 ? args.at(1).toInt() : 3;
    const QString mode = args.size() > 2 ? args.at(2) : QStringLiteral("page");
    if (index < 0 || index >= int(kAlgorithms.size()))
        return 2;
    const QCryptographicHash::Algorithm algorithm = kAlgorithms[size_t(index)];

    QElapsedTimer timer;
    timer.start();
    QString digest;
    qint64 longestStallMs = -1;
    if (mode == QLatin1String("page") || mode == QLatin1String("all")) {
        HashJob job;
        QElapsedTimer sinceBeat;
        sinceBeat.start();
        longestStallMs = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longestStallMs = std::max(longestStallMs, sinceBeat.restart());
        });
        heartbeat.start(10);
        QObject::connect(&job, &HashJob::finished, &app, &QCoreApplication::quit);
        if (mode == QLatin1String("all")) {
            job.startFileAll(path, QList<QCryptographicHash::Algorithm>(kAlgorithms.begin(), kAlgorithms.end()));
            QCoreApplication::exec();
            if (job.allResult().status == FileHasher::Status::Done)
                digest = job.allResult().hex.join(QLatin1Char('\n'));
        } else {
            job.startFile(path, algorithm);
            QCoreApplication::exec();
            digest = job.fileResult().hex;
        }
    } else {
        const Digest::Backend backend =
            mode == QLatin1String("openssl") ? Digest::Backend::OpenSsl : Digest::Backend::QtCore;
        if (!Digest::availableBackends().contains(backend)) {
            std::fprintf(stderr, "back end not built\n");
            return 2;
        }
        digest = FileHasher::hashNamed(FileHasher::systemName(path), algorithm, backend, {}).hex;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (digest.isEmpty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const double mib = double(QFileInfo(path).size()) / (1 << 20);
    std::printf("%s  %s  %.3f s  %.0f MiB/s", qPrintable(digest), qPrintable(mode), seconds, mib / seconds);
    if (longestStallMs >= 0)
        std::printf("  longest stall %lld ms", longestStallMs);
    std::printf("\n");
    return 0;
}
