// The hashing worker: checksum files verified as `sha256sum -c` verifies them,
// cancel that stops within a chunk, and progress a few times a second.
#include "HashJob.h"
#include "TestFiles.h"
#include "ThreadNice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

QString word(ChecksumStatus status)
{
    switch (status) {
    case ChecksumStatus::Match: return QStringLiteral("OK");
    case ChecksumStatus::Mismatch: return QStringLiteral("FAILED");
    case ChecksumStatus::Missing:
    case ChecksumStatus::Unreadable: return QStringLiteral("FAILED open or read");
    }
    return {};
}

// A folder holding a file of each awkward kind, named by its kind (the part of
// the name before the first '-' after any folder), and the list of sums for
// the names asked for:
//   match     listed with its digest          changed   listed with another
//   large     3 MiB + 7 bytes (several reads) gone      not there
//   empty     no bytes                        dangling  a link to nothing
//   md5       an MD5 line in the BSD form     pipe      a FIFO
//   folder    a folder                        loop      a link to itself
class HostileFolder
{
public:
    explicit HostileFolder(const QList<QByteArray> &names)
    {
        if (!dir.isValid())
            return;
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        QRandomGenerator random(27);
        for (const QByteArray &name : names) {
            const QByteArray path = root + name;
            const QByteArray kind = name.mid(name.lastIndexOf('/') + 1).split('-').first();
            if (name.contains('/'))
                ::mkdir((root + name.left(name.lastIndexOf('/'))).constData(), 0700);
            QByteArray content = name;
            if (kind == "large") {
                content.resize(3 * kMiB + 7);
                random.fillRange(reinterpret_cast<quint32 *>(content.data()), content.size() / 4);
            } else if (kind == "empty") {
                content.clear();
            }
            const bool made = kind == "gone"       ? true
                : kind == "dangling"               ? ::symlink("nowhere", path.constData()) == 0
                : kind == "loop"                   ? ::symlink(path.constData(), path.constData()) == 0
                : kind == "pipe"                   ? ::mkfifo(path.constData(), 0600) == 0
                : kind == "folder"                 ? ::mkdir(path.constData(), 0700) == 0
                                                   : write(path, content);
            if (!made)
                return;
            created << path;
            const bool md5 = kind == "md5";
            const QByteArray digestOf = kind == "changed" ? QByteArray("other") : content;
            const QByteArray hex =
                QCryptographicHash::hash(digestOf, md5 ? QCryptographicHash::Md5 : QCryptographicHash::Sha256).toHex();
            sums += md5 ? "MD5 (" + name + ") = " + hex + '\n' : hex + "  " + name + '\n';
        }
        listPath = dir.filePath(QStringLiteral("SHA256SUMS"));
        ok = writeFile(listPath, sums);
    }
    ~HostileFolder()
    {
        // Names that are not UTF-8 cannot be removed by QTemporaryDir.
        for (const QByteArray &path : created)
            ::unlink(path.constData());
    }
    HostileFolder(const HostileFolder &) = delete;
    HostileFolder &operator=(const HostileFolder &) = delete;

    static ChecksumStatus expected(const QString &shownName)
    {
        const QString kind = shownName.mid(shownName.lastIndexOf(QLatin1Char('/')) + 1).section(QLatin1Char('-'), 0, 0);
        if (kind == QLatin1String("changed"))
            return ChecksumStatus::Mismatch;
        if (kind == QLatin1String("gone") || kind == QLatin1String("dangling"))
            return ChecksumStatus::Missing;
        if (kind == QLatin1String("pipe") || kind == QLatin1String("folder") || kind == QLatin1String("loop"))
            return ChecksumStatus::Unreadable;
        return ChecksumStatus::Match;
    }

    QTemporaryDir dir;
    QString listPath;
    bool ok = false;

private:
    static bool write(const QByteArray &path, const QByteArray &content)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        const bool whole = ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size());
        return ::close(fd) == 0 && whole;
    }

    QByteArray sums;
    QList<QByteArray> created;
};

// What a list check gave, and whether its rows came in order, each once.
struct ListRun
{
    QList<ChecksumCheck> rows;
    QString handOverProblem;
    bool finished = false;
};

ListRun runList(const QString &listPath, int readers)
{
    ListRun run;
    HashJob job;
    job.setReaders(readers);
    int next = 0;
    QObject::connect(&job, &HashJob::checked, [&](int first, int count) {
        if (first != next || count < 1)
            run.handOverProblem += QStringLiteral("rows %1+%2 after %3; ").arg(first).arg(count).arg(next);
        next = first + count;
    });
    QSignalSpy finished(&job, &HashJob::finished);
    job.startListFile(listPath);
    run.finished = finished.wait(60000);
    run.rows = job.listResult();
    if (next != run.rows.size())
        run.handOverProblem += QStringLiteral("%1 rows told, %2 kept").arg(next).arg(run.rows.size());
    return run;
}

// Threads of this process now.
int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestHashJob : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheCheckOfTheTool_data();
    void agreesWithTheCheckOfTheTool();
    void manyReadersGiveWhatOneGives_data();
    void manyReadersGiveWhatOneGives();
    void cancelStopsEveryReaderWithinAChunk_data();
    void cancelStopsEveryReaderWithinAChunk();
    void cancelStopsWithinAChunk();
    void progressAFewTimesASecond();
    void workerYieldsToTheWindow_data();
    void workerYieldsToTheWindow();
};

void TestHashJob::agreesWithTheCheckOfTheTool_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("sumsName");

    QTest::newRow("sha256sum, GNU form") << QStringLiteral("sha256sum") << QStringList() << QStringLiteral("SHA256SUMS");
    QTest::newRow("sha256sum --tag, BSD form")
        << QStringLiteral("sha256sum") << QStringList{QStringLiteral("--tag")} << QStringLiteral("list.txt");
    QTest::newRow("md5sum -b, binary marker")
        << QStringLiteral("md5sum") << QStringList{QStringLiteral("-b")} << QStringLiteral("files.md5");
    QTest::newRow("sha512sum, algorithm from the length")
        << QStringLiteral("sha512sum") << QStringList() << QStringLiteral("CHECKSUMS");
}

void TestHashJob::agreesWithTheCheckOfTheTool()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, options);
    QFETCH(QString, sumsName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QStringList names = {QStringLiteral("good.txt"), QStringLiteral("changed.bin"), QStringLiteral("gone.txt"),
                               QStringLiteral("with space and\nnewline"), QStringLiteral("sub/deeper.bin"),
                               QStringLiteral("empty"), QStringLiteral("два.txt")};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(writeFile(dir.filePath(names[i]), i == 5 ? QByteArray() : QByteArray(1000 * i + 3, char('a' + i))));

    QProcess make;
    make.setWorkingDirectory(dir.path());
    make.start(tool, options + names);
    QVERIFY(make.waitForFinished(30000) && make.exitCode() == 0);
    QVERIFY(writeFile(dir.filePath(sumsName), make.readAllStandardOutput()));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("changed.bin")), "something else"));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("gone.txt"))));

    QProcess check;
    check.setWorkingDirectory(dir.path());
    check.start(tool, {QStringLiteral("-c"), sumsName});
    QVERIFY(check.waitForFinished(30000));
    QStringList expected;
    for (const QByteArray &line : check.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            expected << QString::fromUtf8(line.mid(line.lastIndexOf(": ") + 2));
    QCOMPARE(expected.size(), names.size());

    QFile sums(dir.filePath(sumsName));
    QVERIFY(sums.open(QIODevice::ReadOnly));
    const ChecksumList list = ChecksumFile::parse(sums.readAll(), sumsName);
    QCOMPARE(list.skippedLines, 0);
    QStringList listed;
    for (const ChecksumEntry &e : list.entries)
        listed << e.name;
    QCOMPARE(listed, names);

    HashJob job;
    QSignalSpy finished(&job, &HashJob::finished);
    job.startList(dir.path(), list.entries);
    QVERIFY(finished.wait(30000));
    QStringList got;
    for (const ChecksumCheck &c : job.listResult())
        got << word(c.status);
    QCOMPARE(got, expected);
    QCOMPARE(job.listResult().at(2).status, ChecksumStatus::Missing);
}

void TestHashJob::manyReadersGiveWhatOneGives_data()
{
    QTest::addColumn<QList<QByteArray>>("names");

    QTest::newRow("every kind once") << QList<QByteArray>{
        "match-a", "large-a", "empty", "changed-a", "gone-a", "match-caf\xe9", "pipe", "folder", "loop",
        "dangling", "sub/match-deeper", "md5-a", "large-b"};
    QTest::newRow("failures first, large files last") << QList<QByteArray>{
        "gone-a", "pipe", "loop", "folder", "changed-a", "dangling", "match-a", "large-a", "large-b", "large-c"};
    QTest::newRow("nothing there") << QList<QByteArray>{"gone-a", "gone-b", "dangling-a", "gone-c", "dangling-b"};
    QTest::newRow("one file, more readers than files") << QList<QByteArray>{"large-a"};
    QList<QByteArray> many;
    for (int i = 0; i < 300; ++i)
        many << QByteArray(i % 7 == 3 ? "changed-" : i % 11 == 5 ? "gone-" : i % 50 == 0 ? "large-" : "match-")
                    + QByteArray::number(i);
    QTest::newRow("300 files, failures spread") << many;
}

// Several readers hand over exactly the rows one reader does, in the list's
// order, whatever order the files finish in.
void TestHashJob::manyReadersGiveWhatOneGives()
{
    QFETCH(QList<QByteArray>, names);

    HostileFolder folder(names);
    QVERIFY(folder.ok);

    const ListRun one = runList(folder.listPath, 1);
    QVERIFY(one.finished);
    QVERIFY2(one.handOverProblem.isEmpty(), qPrintable(one.handOverProblem));
    QCOMPARE(one.rows.size(), names.size());
    for (const ChecksumCheck &row : one.rows)
        QVERIFY2(row.status == HostileFolder::expected(row.entry.name),
                 qPrintable(row.entry.name + QStringLiteral(": ") + ChecksumFile::statusText(row.status)));

    for (int readers : {2, 5, 16}) {
        const ListRun many = runList(folder.listPath, readers);
        QVERIFY(many.finished);
        QVERIFY2(many.handOverProblem.isEmpty(), qPrintable(many.handOverProblem));
        QCOMPARE(many.rows, one.rows);
    }
}

void TestHashJob::cancelStopsEveryReaderWithinAChunk_data()
{
    QTest::addColumn<bool>("destroy"); // the window closing: the job is destroyed instead of cancelled

    QTest::newRow("Отмена") << false;
    QTest::newRow("job destroyed") << true;
}

// Every reader stops within a chunk, what was handed over is what one reader
// would have given before the cancel, and no reader thread outlives the job.
void TestHashJob::cancelStopsEveryReaderWithinAChunk()
{
    QFETCH(bool, destroy);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Four small files, then twelve of some three seconds of SHA-512 each.
    QByteArray sums;
    QList<ChecksumStatus> expected;
    for (int i = 0; i < 16; ++i) {
        const QString name = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        const bool large = i >= 4;
        if (large)
            QVERIFY(makeSparseFile(dir.filePath(name), 2048 * kMiB));
        else
            QVERIFY(writeFile(dir.filePath(name), name.toLatin1()));
        const QByteArray hex = large ? QByteArray(128, 'e')
                                     : QCryptographicHash::hash(name.toLatin1(), QCryptographicHash::Sha512).toHex();
        sums += hex + "  " + name.toLatin1() + '\n';
        expected << (large ? ChecksumStatus::Mismatch : ChecksumStatus::Match);
    }
    const QString listPath = dir.filePath(QStringLiteral("SHA512SUMS"));
    QVERIFY(writeFile(listPath, sums));

    const int threadsBefore = threadCount();
    const QMap<int, int> niceBefore = threadNiceValues();
    auto job = std::make_unique<HashJob>();
    job->setReaders(4);
    int progress = 0;
    connect(job.get(), &HashJob::progress, this, [&] { ++progress; });
    QSignalSpy finished(job.get(), &HashJob::finished);
    job->startListFile(listPath);
    QTRY_VERIFY_WITH_TIMEOUT(job->listResult().size() >= 4 && progress > 0, 10000);

    // The job's thread and its four readers, all below the window's priority.
    const QMap<int, int> nice = threadNiceValues();
    int lowered = 0;
    for (auto it = nice.cbegin(); it != nice.cend(); ++it)
        lowered += !niceBefore.contains(it.key()) && it.value() > processNice() ? 1 : 0;
    QCOMPARE(lowered, 5);

    QElapsedTimer clock;
    clock.start();
    if (destroy) {
        job.reset();
    } else {
        job->cancel();
        QVERIFY(finished.wait(5000));
    }
    const qint64 ms = clock.elapsed();
    qInfo("ended %lld ms after the cancel", ms);
    QVERIFY2(ms < 1000, QByteArray::number(ms).constData());
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threadsBefore, 2000);
    if (destroy)
        return;
    QVERIFY(job->wasCancelled());
    const QList<ChecksumCheck> &rows = job->listResult();
    QVERIFY2(rows.size() >= 4 && rows.size() < 16, QByteArray::number(rows.size()).constData());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].entry.name, QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(rows[i].status, expected[i]);
    }
}

void TestHashJob::cancelStopsWithinAChunk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    // Some thirty seconds of SHA3-512 on this machine if nothing stops it.
    QVERIFY(makeSparseFile(path, 16384 * kMiB));

    HashJob job;
    int progress = 0;
    connect(&job, &HashJob::progress, this, [&] { ++progress; });
    QSignalSpy finished(&job, &HashJob::finished);
    job.startFile(path, QCryptographicHash::RealSha3_512);
    QTRY_VERIFY_WITH_TIMEOUT(progress > 0, 5000);
    QElapsedTimer clock;
    clock.start();
    job.cancel();
    QVERIFY(finished.wait(5000));
    const qint64 ms = clock.elapsed();
    qInfo("cancelled after %lld ms", ms);
    // The target is 100 ms; the bound is generous for a loaded machine.
    QVERIFY2(ms < 1000, QByteArray::number(ms).constData());
    QCOMPARE(job.fileResult(), (FileHasher::Result{FileHasher::Status::Interrupted, QString()}));
    QVERIFY(!job.isRunning());
}

void TestHashJob::progressAFewTimesASecond()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    const qint64 size = 1024 * kMiB;
    QVERIFY(makeSparseFile(path, size));

    HashJob job;
    QList<qint64> done;
    connect(&job, &HashJob::progress, this, [&](qint64 bytes, qint64 total) {
        done << bytes;
        QCOMPARE(total, size);
    });
    QSignalSpy finished(&job, &HashJob::finished);
    QElapsedTimer clock;
    clock.start();
    job.startFile(path, QCryptographicHash::Sha256);
    QVERIFY(finished.wait(120000));
    const qint64 ms = clock.elapsed();
    QCOMPARE(job.fileResult().status, FileHasher::Status::Done);
    // 1024 chunks: one report per chunk would be hundreds of times too many.
    QVERIFY2(done.size() <= ms / HashJob::kProgressIntervalMs + 1,
             qPrintable(QStringLiteral("%1 reports in %2 ms").arg(done.size()).arg(ms)));
    if (ms > 3 * HashJob::kProgressIntervalMs)
        QVERIFY(!done.isEmpty());
    QVERIFY(std::is_sorted(done.begin(), done.end()));
}

void TestHashJob::workerYieldsToTheWindow_data()
{
    QTest::addColumn<bool>("list");
    QTest::newRow("one file") << false;
    QTest::newRow("checksum file") << true;
}

// The window's thread must win a processor from the hashing when both want one.
void TestHashJob::workerYieldsToTheWindow()
{
    QFETCH(bool, list);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.bin"));
    QVERIFY(makeSparseFile(path, 16384 * kMiB));
    const QMap<int, int> before = threadNiceValues();

    HashJob job;
    int progress = 0;
    connect(&job, &HashJob::progress, this, [&] { ++progress; });
    QSignalSpy finished(&job, &HashJob::finished);
    if (list)
        job.startList(dir.path(), {ChecksumEntry{QStringLiteral("large.bin"), QString(64, QLatin1Char('0')),
                                                 QCryptographicHash::Sha256, QByteArray("large.bin")}});
    else
        job.startFile(path, QCryptographicHash::RealSha3_512);
    QTRY_VERIFY_WITH_TIMEOUT(progress > 0, 5000);
    const QMap<int, int> nice = threadNiceValues();
    job.cancel();
    QVERIFY(finished.wait(5000));

    const QString problem = oneNewThreadLowered(nice, before);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestHashJob)
#include "tst_hashjob.moc"
