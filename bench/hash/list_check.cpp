// list_check <list-of-sums> [readers]
// Checks a list of sums with the hash page's own job, headless, and prints
// "checked N matched M readers R": R is how many files the job reads at once
// (the given count, or with 0, the default, its choice for the list's
// storage). Exit code 0 only when every listed file matched.
#include "ChecksumRun.h"
#include "HashJob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Checks every file a list of sums names, as the hash page does."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("list"), QStringLiteral("the list of sums"));
    parser.addPositionalArgument(QStringLiteral("readers"), QStringLiteral("files read at once (0: the job's own rule)"),
                                 QStringLiteral("[readers]"));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.size() > 2)
        parser.showHelp(2);
    const QString list = args.at(0);
    const int asked = args.size() > 1 ? std::max(0, args.at(1).toInt()) : 0;

    HashJob job;
    job.setReaders(asked);
    QObject::connect(&job, &HashJob::finished, &app, &QCoreApplication::quit);
    job.startListFile(list);
    QCoreApplication::exec();

    const QList<ChecksumCheck> &checks = job.listResult();
    const auto matched = std::count_if(checks.begin(), checks.end(),
                                       [](const ChecksumCheck &c) { return c.status == ChecksumStatus::Match; });
    const qsizetype listed = job.listFile().list.entries.size();
    const int readers = asked > 0 ? asked : ChecksumRun::readersFor(QFileInfo(list).absolutePath());
    std::printf("checked %lld matched %lld readers %d\n", static_cast<long long>(checks.size()),
                static_cast<long long>(matched), static_cast<int>(std::min<qsizetype>(readers, listed)));
    return listed > 0 && matched == listed ? 0 : 1;
}
