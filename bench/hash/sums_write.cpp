// sums_write <folder> <target> [readers]
// Writes a checksum file (SHA-256) of every file under <folder> with the hash
// page's own job, headless, and prints "written N readers R". Exit code 0
// only when every file was listed.
#include "ChecksumRun.h"
#include "ChecksumWriteJob.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a checksum file of a folder, as the hash page does."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("the folder whose files to list"));
    parser.addPositionalArgument(QStringLiteral("target"), QStringLiteral("the checksum file to write"));
    parser.addPositionalArgument(QStringLiteral("readers"), QStringLiteral("files read at once (0: the job's own rule)"),
                                 QStringLiteral("[readers]"));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() < 2 || args.size() > 3)
        parser.showHelp(2);
    const int asked = args.size() > 2 ? std::max(0, args.at(2).toInt()) : 0;

    ChecksumWriteJob job;
    job.setReaders(asked);
    QObject::connect(&job, &ChecksumWriteJob::finished, &app, &QCoreApplication::quit);
    job.start(args.at(0), args.at(1), QCryptographicHash::Sha256);
    QCoreApplication::exec();

    const ChecksumWriter::Result &result = job.result();
    const int readers = asked > 0 ? asked : ChecksumRun::readersFor(args.at(0));
    std::printf("written %lld readers %d\n", static_cast<long long>(result.written), readers);
    return result.outcome == ChecksumWriter::Result::Outcome::Written && result.unreadable == 0 ? 0 : 1;
}
