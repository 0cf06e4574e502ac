// Writing a checksum file for a folder: the lines as sha256sum writes them,
// the file's name per algorithm, the names relative to it, and the job that
// walks the folder and replaces the file whole or not at all.
#include "ChecksumFile.h"
#include "ChecksumWriteJob.h"
#include "ChecksumWriter.h"
#include "HashChoices.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(ChecksumWriter::Result)
Q_DECLARE_METATYPE(QCryptographicHash::Algorithm)

using namespace testsupport;

namespace {

constexpr qint64 kMiB = 1 << 20;

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Runs `job` to its end; false when it did not finish in time.
bool runToEnd(ChecksumWriteJob &job, const QString &folder, const QString &target,
              QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256)
{
    QSignalSpy finished(&job, &ChecksumWriteJob::finished);
    job.start(folder, target, algorithm);
    return finished.wait(60000);
}

// What a folder holds, in byte order.
QStringList namesIn(const QDir &dir)
{
    QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestChecksumWriter : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void fileNameNamesTheAlgorithm_data();
    void fileNameNamesTheAlgorithm();
    void contentIsInByteOrder();
    void relativeName_data();
    void relativeName();
    void canList_data();
    void canList();
    void summary_data();
    void summary();

    void listsTheRegularFilesOfTheFolder();
    void fileGoneMeanwhileIsCounted();
    void namesAreRelativeToTheSumsFilesFolder();
    void nothingToListWritesNothing();
    void targetThatIsAFolderFails();
    void cancelKeepsTheOldFile();
};

void TestChecksumWriter::line_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QByteArray("a.txt") << QByteArray("0a1b  a.txt\n");
    QTest::newRow("spaces kept, leading and trailing too")
        << QByteArray(" lead and trail ") << QByteArray("0a1b   lead and trail \n");
    QTest::newRow("cyrillic as its bytes") << QStringLiteral("папка/файл.txt").toUtf8()
                                           << QByteArray("0a1b  ") + QStringLiteral("папка/файл.txt").toUtf8() + '\n';
    QTest::newRow("star and parentheses are plain") << QByteArray("*x (1).txt") << QByteArray("0a1b  *x (1).txt\n");
    QTest::newRow("backslash") << QByteArray("a\\b") << QByteArray("\\0a1b  a\\\\b\n");
    QTest::newRow("backslash first") << QByteArray("\\x") << QByteArray("\\0a1b  \\\\x\n");
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("\\0a1b  a\\nb\n");
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("\\0a1b  a\\rb\n");
    QTest::newRow("line feed last") << QByteArray("a\n") << QByteArray("\\0a1b  a\\n\n");
    QTest::newRow("all of them, a letter n after a backslash")
        << QByteArray("\\n\n\r\\") << QByteArray("\\0a1b  \\\\n\\n\\r\\\\\n");
}

void TestChecksumWriter::line()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);

    QCOMPARE(ChecksumWriter::line(QStringLiteral("0a1b"), name), expected);

    // Read back by the list checker, the name comes back as it was.
    const QString hex = sha256(name);
    const ChecksumList list = ChecksumFile::parse(ChecksumWriter::line(hex, name), QStringLiteral("SHA256SUMS"),
                                                  nullptr, ChecksumFile::NameRule::Posix);
    QCOMPARE(list.skippedLines, 0);
    QCOMPARE(list.entries.size(), 1);
    QCOMPARE(list.entries[0].systemName, name);
    QCOMPARE(list.entries[0].hex, hex);
}

void TestChecksumWriter::fileNameNamesTheAlgorithm_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("expected");

    const QStringList names{QStringLiteral("MD5SUMS"),    QStringLiteral("SHA1SUMS"),     QStringLiteral("SHA224SUMS"),
                            QStringLiteral("SHA256SUMS"), QStringLiteral("SHA384SUMS"),   QStringLiteral("SHA512SUMS"),
                            QStringLiteral("SHA3-256SUMS"), QStringLiteral("SHA3-512SUMS")};
    QCOMPARE(names.size(), HashChoices::kCount);
    for (int i = 0; i < HashChoices::kCount; ++i)
        QTest::newRow(qPrintable(HashChoices::name(i))) << i << names[i];
}

void TestChecksumWriter::fileNameNamesTheAlgorithm()
{
    QFETCH(int, choice);
    QFETCH(QString, expected);

    const QCryptographicHash::Algorithm algorithm = HashChoices::algorithm(choice);
    const QString name = ChecksumWriter::fileName(algorithm);
    QCOMPARE(name, expected);

    // The list checker takes the algorithm back from the name, SHA3-256 apart
    // from SHA-256 though their digests are as long.
    const QString hex = QString::fromLatin1(QCryptographicHash::hash("x", algorithm).toHex());
    const ChecksumList list = ChecksumFile::parse(ChecksumWriter::line(hex, "x"), name);
    QCOMPARE(list.entries.size(), 1);
    QCOMPARE(list.entries[0].algorithm, algorithm);
}

void TestChecksumWriter::contentIsInByteOrder()
{
    const QStringList names{QStringLiteral("я"),   QStringLiteral("b"), QStringLiteral("a/z"),
                            QStringLiteral("a b"), QStringLiteral("ä"), QStringLiteral("B")};
    QList<ChecksumWriter::Listed> files;
    for (const QString &name : names)
        files.append({name.toUtf8(), sha256(name.toUtf8())});

    QByteArray expected;
    for (const QString &name : {QStringLiteral("B"), QStringLiteral("a b"), QStringLiteral("a/z"), QStringLiteral("b"),
                                QStringLiteral("ä"), QStringLiteral("я")})
        expected += sha256(name.toUtf8()).toLatin1() + "  " + name.toUtf8() + '\n';
    QCOMPARE(ChecksumWriter::content(files), expected);
    QCOMPARE(ChecksumWriter::content({}), QByteArray());
}

void TestChecksumWriter::relativeName_data()
{
    QTest::addColumn<QString>("sumsFolder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in the folder") << "/d/pics" << "/d/pics/a.jpg" << "a.jpg";
    QTest::newRow("in a subfolder") << "/d" << "/d/pics/2024/a b.jpg" << "pics/2024/a b.jpg";
    QTest::newRow("folder written with a slash last") << "/d/pics/" << "/d/pics/a.jpg" << "a.jpg";
    QTest::newRow("path with dots in it") << "/d" << "/d/x/../pics/./a.jpg" << "pics/a.jpg";
    QTest::newRow("name starting with two dots") << "/d" << "/d/..a" << "..a";
    QTest::newRow("cyrillic") << QStringLiteral("/д") << QStringLiteral("/д/файл") << QStringLiteral("файл");
    QTest::newRow("beside, not inside") << "/d/pics" << "/d/other/a.jpg" << "";
    QTest::newRow("folder named as a prefix") << "/d/pics" << "/d/pictures/a.jpg" << "";
    QTest::newRow("above") << "/d/pics" << "/d/a.jpg" << "";
    QTest::newRow("the folder itself") << "/d/pics" << "/d/pics" << "";
}

void TestChecksumWriter::relativeName()
{
    QFETCH(QString, sumsFolder);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    QCOMPARE(ChecksumWriter::relativeName(sumsFolder, path), expected);
}

void TestChecksumWriter::canList_data()
{
    QTest::addColumn<QString>("sumsFolder");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("expected");

    QTest::newRow("the same folder") << "/d/pics" << "/d/pics" << true;
    QTest::newRow("the same folder, slash last") << "/d/pics/" << "/d/pics" << true;
    QTest::newRow("a folder inside") << "/d" << "/d/pics" << true;
    QTest::newRow("a folder beside") << "/d/pics" << "/d/other" << false;
    QTest::newRow("a folder above") << "/d/pics" << "/d" << false;
    QTest::newRow("a prefix of the name") << "/d/pic" << "/d/pics" << false;
}

void TestChecksumWriter::canList()
{
    QFETCH(QString, sumsFolder);
    QFETCH(QString, folder);
    QFETCH(bool, expected);

    QCOMPARE(ChecksumWriter::canList(sumsFolder, folder), expected);
}

void TestChecksumWriter::summary_data()
{
    using Outcome = ChecksumWriter::Result::Outcome;
    QTest::addColumn<ChecksumWriter::Result>("result");
    QTest::addColumn<QString>("expected");

    QTest::newRow("written") << ChecksumWriter::Result{Outcome::Written, 12, 0}
                             << QStringLiteral("Записано файлов: 12 — SHA256SUMS");
    QTest::newRow("written, some not read") << ChecksumWriter::Result{Outcome::Written, 12, 2}
                                            << QStringLiteral("Записано файлов: 12 — SHA256SUMS (не прочитано: 2)");
    QTest::newRow("nothing to list") << ChecksumWriter::Result{Outcome::NothingToList, 0, 0}
                                     << QStringLiteral("В папке нет файлов для списка, SHA256SUMS не записан");
    QTest::newRow("nothing readable") << ChecksumWriter::Result{Outcome::NothingToList, 0, 3}
                                      << QStringLiteral("В папке нет файлов для списка, SHA256SUMS не записан "
                                                        "(не прочитано: 3)");
    QTest::newRow("write failed") << ChecksumWriter::Result{Outcome::WriteFailed, 0, 0}
                                  << QStringLiteral("Не удалось записать SHA256SUMS.");
    QTest::newRow("cancelled") << ChecksumWriter::Result{Outcome::Cancelled, 0, 0}
                               << QStringLiteral("Создание SHA256SUMS отменено.");
}

void TestChecksumWriter::summary()
{
    QFETCH(ChecksumWriter::Result, result);
    QFETCH(QString, expected);

    QCOMPARE(ChecksumWriter::summary(result, QStringLiteral("SHA256SUMS")), expected);
}

// Regular files at any depth, hidden ones too, and nothing else: not links,
// not a pipe, not the file being replaced. A name that is not valid UTF-8 is
// listed by its bytes, as sha256sum lists it.
void TestChecksumWriter::listsTheRegularFilesOfTheFolder()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    QVERIFY(dir.isValid() && outside.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("sub/deeper")));
    QVERIFY(root.mkpath(QStringLiteral(".hidden-folder")));
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("a.txt"), "a"},
        {QStringLiteral(".hidden"), "h"},
        {QStringLiteral("empty"), ""},
        {QStringLiteral("sub/deeper/d.txt"), "d"},
        {QStringLiteral(".hidden-folder/x"), "x"},
        // Another folder's list is a file like any other.
        {QStringLiteral("sub/SHA256SUMS"), "not this list"},
    };
    for (const auto &[name, bytes] : files)
        QVERIFY(writeFile(root.filePath(name), bytes));
    QVERIFY(writeFile(root.filePath(QStringLiteral("SHA256SUMS")), "old list\n"));
    QVERIFY(writeFile(QDir(outside.path()).filePath(QStringLiteral("far.txt")), "far"));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("a.txt")), root.filePath(QStringLiteral("link-to-file"))));
    QVERIFY(QFile::link(outside.path(), root.filePath(QStringLiteral("link-to-folder"))));
    QCOMPARE(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    const QByteArray latin1Name = QFile::encodeName(dir.path()) + "/sub/caf\xe9.txt";
    const int fd = ::open(latin1Name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "latin", 5), ssize_t(5));
    ::close(fd);

    ChecksumWriteJob job;
    const QString target = root.filePath(QStringLiteral("SHA256SUMS"));
    const bool ended = runToEnd(job, dir.path(), target);
    QProcess check;
    check.setWorkingDirectory(dir.path());
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("sha256sum"), {QStringLiteral("-c"), QStringLiteral("--strict"), QStringLiteral("SHA256SUMS")});
    const bool checked = check.waitForFinished(60000) && check.exitStatus() == QProcess::NormalExit;
    ::unlink(latin1Name.constData()); // QTemporaryDir cannot remove what it cannot name
    QVERIFY(ended);

    QByteArray expected;
    for (const QString &name : {QStringLiteral(".hidden"), QStringLiteral(".hidden-folder/x"), QStringLiteral("a.txt"),
                                QStringLiteral("empty"), QStringLiteral("sub/SHA256SUMS")}) {
        const auto it = std::find_if(files.begin(), files.end(), [&](const auto &f) { return f.first == name; });
        expected += sha256(it->second).toLatin1() + "  " + name.toUtf8() + '\n';
    }
    expected += sha256("latin").toLatin1() + "  sub/caf\xe9.txt\n";
    expected += sha256("d").toLatin1() + "  sub/deeper/d.txt\n";
    QCOMPARE(contentOf(target), expected);
    QCOMPARE(job.result().outcome, ChecksumWriter::Result::Outcome::Written);
    QCOMPARE(job.result().written, 7);
    QCOMPARE(job.result().unreadable, 0);
    const QByteArray told = check.readAll();
    QVERIFY2(checked && check.exitCode() == 0, told.constData());
    QCOMPARE(told.count(": OK\n"), 7);
}

// A file gone by the time its turn comes is counted, not listed.
void TestChecksumWriter::fileGoneMeanwhileIsCounted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(makeSparseFile(root.filePath(QStringLiteral("a-large.bin")), 4096 * kMiB));
    const QString gone = root.filePath(QStringLiteral("b-gone.txt"));
    QVERIFY(writeFile(gone, "b"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("c.txt")), "c"));

    ChecksumWriteJob job;
    job.setReaders(1); // one file after another, in name order
    bool removed = false;
    connect(&job, &ChecksumWriteJob::progress, this, [&](qint64 done) {
        if (!removed && done < 4096 * kMiB)
            removed = QFile::remove(gone);
    });
    const QString target = root.filePath(QStringLiteral("SHA256SUMS"));
    QVERIFY(runToEnd(job, dir.path(), target));
    QVERIFY(removed);
    QCOMPARE(job.result().written, 2);
    QCOMPARE(job.result().unreadable, 1);
    const QList<QByteArray> lines = contentOf(target).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].size() == 64 + 13 && lines[0].endsWith("  a-large.bin"), lines[0].constData());
    QCOMPARE(lines[1], sha256("c").toLatin1() + "  c.txt");
    QCOMPARE(lines[2], QByteArray());
}

// A list kept above the folder names the files by the way down to them.
void TestChecksumWriter::namesAreRelativeToTheSumsFilesFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("фото/2024")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("фото/2024/снимок 1.jpg")), "1"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("not-listed.txt")), "n"));

    ChecksumWriteJob job;
    job.setReaders(3);
    const QString target = root.filePath(QStringLiteral("MD5SUMS"));
    QVERIFY(runToEnd(job, root.filePath(QStringLiteral("фото")), target, QCryptographicHash::Md5));
    QCOMPARE(contentOf(target), QCryptographicHash::hash("1", QCryptographicHash::Md5).toHex() + "  "
                                    + QStringLiteral("фото/2024/снимок 1.jpg").toUtf8() + '\n');
}

void TestChecksumWriter::nothingToListWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("only/folders")));
    const QString target = QDir(dir.path()).filePath(QStringLiteral("SHA256SUMS"));
    // The only file is the list being replaced.
    QVERIFY(writeFile(target, "old\n"));

    ChecksumWriteJob job;
    QVERIFY(runToEnd(job, dir.path(), target));
    QCOMPARE(job.result().outcome, ChecksumWriter::Result::Outcome::NothingToList);
    QCOMPARE(job.result().written, 0);
    QCOMPARE(contentOf(target), QByteArray("old\n"));
}

void TestChecksumWriter::targetThatIsAFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("SHA256SUMS")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("a.txt")), "a"));

    ChecksumWriteJob job;
    QVERIFY(runToEnd(job, dir.path(), root.filePath(QStringLiteral("SHA256SUMS"))));
    QCOMPARE(job.result().outcome, ChecksumWriter::Result::Outcome::WriteFailed);
    QCOMPARE(job.result().written, 0);
    QCOMPARE(namesIn(root), QStringList({QStringLiteral("SHA256SUMS"), QStringLiteral("a.txt")}));
}

// Cancelled while it reads, the job leaves the old list as it was and no
// file of its own beside it.
void TestChecksumWriter::cancelKeepsTheOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(makeSparseFile(root.filePath(QStringLiteral("large.bin")), 8192 * kMiB));
    QVERIFY(writeFile(root.filePath(QStringLiteral("small.txt")), "s"));
    const QString target = root.filePath(QStringLiteral("SHA512SUMS"));
    QVERIFY(writeFile(target, "old\n"));

    ChecksumWriteJob job;
    QSignalSpy finished(&job, &ChecksumWriteJob::finished);
    qint64 seen = 0;
    connect(&job, &ChecksumWriteJob::progress, this, [&](qint64 done, qint64 total) {
        seen = done;
        QCOMPARE(total, 8192 * kMiB + 1);
        job.cancel();
    });
    job.start(dir.path(), target, QCryptographicHash::Sha512);
    QVERIFY(finished.wait(60000));

    QVERIFY(seen > 0);
    QVERIFY(seen < 8192 * kMiB);
    QCOMPARE(job.result().outcome, ChecksumWriter::Result::Outcome::Cancelled);
    QCOMPARE(contentOf(target), QByteArray("old\n"));
    QCOMPARE(namesIn(root),
             QStringList({QStringLiteral("SHA512SUMS"), QStringLiteral("large.bin"), QStringLiteral("small.txt")}));
}

QTEST_GUILESS_MAIN(TestChecksumWriter)
#include "tst_checksumwriter.moc"
