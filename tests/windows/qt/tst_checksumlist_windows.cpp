// A list of sums naming Cyrillic files, written by a UTF-8 tool (as Linux and
// Git for Windows write them) and by an ANSI one, read under a Russian system
// locale (under Wine: LC_ALL=ru_RU.UTF-8, code page 1251): both name the same
// files, and the files open by those names.
#include "ChecksumFile.h"
#include "ChecksumWriteJob.h"
#include "Digest.h"
#include "FileHasher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <algorithm>

namespace {

// `text` in the ANSI code page, as a Windows program of that locale writes it.
QByteArray ansi(const QString &text)
{
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(CP_ACP, 0, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace

class TestChecksumListWindows : public QObject
{
    Q_OBJECT

private slots:
    void cyrillicNamesInBothEncodings_data();
    void cyrillicNamesInBothEncodings();
    void namesThatClimbOutAreSkipped();
    void writtenListNamesEveryFile();
};

void TestChecksumListWindows::cyrillicNamesInBothEncodings_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::newRow("written in UTF-8") << true;
    QTest::newRow("written in the ANSI code page") << false;
}

void TestChecksumListWindows::cyrillicNamesInBothEncodings()
{
    QFETCH(bool, utf8);
    QCOMPARE(GetACP(), 1251u);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList names = {QStringLiteral("Отчёт за май.txt"), QStringLiteral("фото/ёлка.jpg")};
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("фото")));
    QByteArray list;
    QStringList digests;
    for (const QString &name : names) {
        const QByteArray content = name.toUtf8() + "\n";
        QFile file(dir.filePath(name));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.write(content);
        file.close();
        const QByteArray hex = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        digests << QString::fromLatin1(hex);
        list += hex + "  " + (utf8 ? name.toUtf8() : ansi(name)) + "\n";
    }
    // The ANSI list must not pass for UTF-8 by chance.
    QCOMPARE(QString::fromUtf8(list).contains(QChar::ReplacementCharacter), !utf8);

    const ChecksumList parsed = ChecksumFile::parse(list, QStringLiteral("SHA256SUMS"));
    QCOMPARE(parsed.skippedLines, 0);
    QCOMPARE(parsed.entries.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const ChecksumEntry &entry = parsed.entries.at(i);
        QCOMPARE(entry.name, names.at(i));
        const FileHasher::Result result = FileHasher::hashNamed(
            FileHasher::systemName(dir.filePath(entry.name)), entry.algorithm, Digest::Backend::QtCore, {});
        QCOMPARE(result.status, FileHasher::Status::Done);
        QCOMPARE(result.hex, digests.at(i));
    }
}

// On Windows "\\" separates folders as "/" does: a listed name that climbs out
// of the list's folder with it, names a drive, a share or a stream, is
// skipped as unsafe, and nothing outside the folder is opened; a name in a
// subfolder written with "\\" is checked.
void TestChecksumListWindows::namesThatClimbOutAreSkipped()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("list/sub")));
    auto write = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    const QByteArray secret = "outside the list's folder\n";
    const QByteArray inside = "inside\n";
    QVERIFY(write(root.filePath(QStringLiteral("secret.txt")), secret));
    QVERIFY(write(root.filePath(QStringLiteral("list/sub/in.txt")), inside));
    const QByteArray secretHex = QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex();
    const QByteArray insideHex = QCryptographicHash::hash(inside, QCryptographicHash::Sha256).toHex();
    const QByteArray absolute = QDir::toNativeSeparators(root.filePath(QStringLiteral("secret.txt"))).toUtf8();

    const QList<QByteArray> climbing = {
        secretHex + "  ..\\secret.txt",
        secretHex + "  sub\\..\\..\\secret.txt",
        "SHA256 (..\\secret.txt) = " + secretHex,
        "\\" + secretHex + "  ..\\\\secret.txt",
        secretHex + "  " + absolute,
        secretHex + "  " + absolute.left(2) + "secret.txt",
        secretHex + "  \\\\?\\" + absolute,
        secretHex + "  \\\\localhost\\c$\\secret.txt",
        secretHex + "  sub\\in.txt:stream",
    };
    QByteArray list;
    for (const QByteArray &line : climbing)
        list += line + "\n";
    list += insideHex + "  sub\\in.txt\n";
    const QString listPath = root.filePath(QStringLiteral("list/SHA256SUMS"));
    QVERIFY(write(listPath, list));

    const ChecksumFile::Read read = ChecksumFile::read(listPath);
    QCOMPARE(read.outcome, ChecksumFile::Read::Outcome::Listed);
    QCOMPARE(read.list.skippedLines, int(climbing.size()));
    QCOMPARE(read.list.entries.size(), 1);
    const ChecksumEntry &entry = read.list.entries.front();
    QCOMPARE(entry.hex, QString::fromLatin1(insideHex));
    const FileHasher::Result result = FileHasher::hashNamed(
        FileHasher::systemName(QFileInfo(listPath).dir().filePath(entry.name)), entry.algorithm,
        Digest::Backend::QtCore, {});
    QCOMPARE(result.status, FileHasher::Status::Done);
    QCOMPARE(result.hex, QString::fromLatin1(insideHex));
}

// A list written for a folder under a Russian locale names every file, in
// subfolders too, in UTF-8 with "/", sorted, and never itself; read back by
// the checker, every name opens and its digest matches.
void TestChecksumListWindows::writtenListNamesEveryFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("фото/лето")));
    const QStringList names = {QStringLiteral("Отчёт за май.txt"), QStringLiteral("a.bin"),
                               QStringLiteral("фото/лето/ёлка.jpg"), QStringLiteral("фото/пусто.txt")};
    QMap<QString, QString> digests;
    for (const QString &name : names) {
        const QByteArray content = name.startsWith(QStringLiteral("фото/пусто")) ? QByteArray() : name.toUtf8();
        QFile file(dir.filePath(name));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.write(content);
        file.close();
        digests.insert(name, QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    }
    const QString target = dir.filePath(QStringLiteral("SHA256SUMS"));

    ChecksumWriteJob job;
    QSignalSpy finished(&job, &ChecksumWriteJob::finished);
    job.start(dir.path(), target, QCryptographicHash::Sha256);
    QVERIFY(finished.wait(30000));
    QCOMPARE(job.result().outcome, ChecksumWriter::Result::Outcome::Written);
    QCOMPARE(job.result().written, int(names.size()));

    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY2(!text.contains('\\') && !text.contains("SHA256SUMS"), text.constData());
    const ChecksumFile::Read read = ChecksumFile::read(target);
    QCOMPARE(read.outcome, ChecksumFile::Read::Outcome::Listed);
    QCOMPARE(read.list.skippedLines, 0);
    QStringList listed;
    for (const ChecksumEntry &entry : read.list.entries) {
        listed << entry.name;
        QCOMPARE(entry.hex, digests.value(entry.name));
        const FileHasher::Result result = FileHasher::hashNamed(
            FileHasher::systemName(dir.filePath(entry.name)), entry.algorithm, Digest::Backend::QtCore, {});
        QCOMPARE(result.status, FileHasher::Status::Done);
        QCOMPARE(result.hex, entry.hex);
    }
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    QCOMPARE(listed, sorted);
}

QTEST_MAIN(TestChecksumListWindows)
#include "tst_checksumlist_windows.moc"
