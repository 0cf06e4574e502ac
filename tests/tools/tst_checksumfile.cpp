// Reading checksum files: the GNU `sha256sum` form with its binary marker and
// escaped names, the BSD form, the algorithm each line takes, and the lines
// refused as malformed or unsafe, by the rule of either system.
#include "ChecksumFile.h"

#include <QTest>

Q_DECLARE_METATYPE(ChecksumList)
Q_DECLARE_METATYPE(ChecksumFile::NameRule)

namespace {

const QByteArray kSha256 = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const QByteArray kMd5 = "d41d8cd98f00b204e9800998ecf8427e";
const QByteArray kSha512 = "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                           "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e";

ChecksumEntry entry(const QString &name, const QByteArray &hex,
                    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256)
{
    return {name, QString::fromLatin1(hex), algorithm, name.toUtf8()};
}

ChecksumList list(const QList<ChecksumEntry> &entries, int skipped = 0)
{
    ChecksumList l;
    l.entries = entries;
    l.skippedLines = skipped;
    return l;
}

} // namespace

char *toString(const ChecksumList &list)
{
    QByteArray text = "skipped " + QByteArray::number(list.skippedLines) + (list.refused ? " refused" : "");
    for (const ChecksumEntry &e : list.entries)
        text += " [" + e.name.toUtf8() + " " + e.hex.toLatin1() + " " + QByteArray::number(e.algorithm) + "]";
    return qstrdup(text.constData());
}

class TestChecksumFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void namesUnderEachSystemsRule_data();
    void namesUnderEachSystemsRule();
    void refusesAnAbsurdlyLargeFile();
    void summary();
};

void TestChecksumFile::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<ChecksumList>("expected");

    const QString sums = QStringLiteral("SHA256SUMS");
    QTest::newRow("GNU text mode, two spaces") << kSha256 + "  a.txt\n" << sums << list({entry("a.txt", kSha256)});
    QTest::newRow("GNU binary marker") << kSha256 + " *b.bin\n" << sums << list({entry("b.bin", kSha256)});
    QTest::newRow("upper-case digest is lowered, no final newline")
        << kSha256.toUpper() + "  a.txt" << sums << list({entry("a.txt", kSha256)});
    QTest::newRow("escaped name: newline and backslash")
        << "\\" + kSha256 + "  a\\nb\\\\c\n" << sums << list({entry(QStringLiteral("a\nb\\c"), kSha256)});
    QTest::newRow("unknown escape is malformed") << "\\" + kSha256 + "  a\\tb\n" << sums << list({}, 1);
    QTest::newRow("name with spaces at both ends kept")
        << kSha256 + "   x y \n" << sums << list({entry(QStringLiteral(" x y "), kSha256)});
    QTest::newRow("BSD form") << "SHA256 (c.txt) = " + kSha256 + "\n" << QStringLiteral("list.txt")
                              << list({entry("c.txt", kSha256)});
    QTest::newRow("BSD form, parentheses in the name")
        << "MD5 (x (1).txt) = " + kMd5 + "\n" << sums << list({entry("x (1).txt", kMd5, QCryptographicHash::Md5)});
    QTest::newRow("BSD form, SHA3-256 tag")
        << "SHA3-256 (d) = " + kSha256 + "\n" << sums << list({entry("d", kSha256, QCryptographicHash::RealSha3_256)});
    QTest::newRow("BSD form, unknown tag") << "BLAKE2 (d) = " + kSha256 + "\n" << sums << list({}, 1);
    QTest::newRow("CRLF line ends") << kSha256 + "  a\r\n" + kSha256 + "  b\r\n" << sums
                                    << list({entry("a", kSha256), entry("b", kSha256)});
    QTest::newRow("comments and blank lines are not counted")
        << "# made today\n\n   \n" + kSha256 + "  a\n" << sums << list({entry("a", kSha256)});
    QTest::newRow("file name picks MD5") << kMd5 + "  a\n" << QStringLiteral("disk.md5")
                                         << list({entry("a", kMd5, QCryptographicHash::Md5)});
    QTest::newRow("file name picks SHA3-256 over SHA-256")
        << kSha256 + "  a\n" << QStringLiteral("files.sha3-256")
        << list({entry("a", kSha256, QCryptographicHash::RealSha3_256)});
    QTest::newRow("length contradicts the file name") << kMd5 + "  a\n" << sums << list({}, 1);
    QTest::newRow("no hint: 128 digits are SHA-512")
        << kSha512 + "  a\n" << QStringLiteral("list.txt") << list({entry("a", kSha512, QCryptographicHash::Sha512)});
    QTest::newRow("no hint: 33 digits fit no algorithm") << kMd5 + "0  a\n" << QStringLiteral("list.txt") << list({}, 1);
    QTest::newRow("not hexadecimal") << "zz" + kSha256.mid(2) + "  a\n" << sums << list({}, 1);
    QTest::newRow("absolute name refused") << kSha256 + "  /etc/passwd\n" << sums << list({}, 1);
    QTest::newRow("parent folder refused") << kSha256 + "  ../secret\n" + kSha256 + "  a/../../b\n" << sums
                                           << list({}, 2);
    QTest::newRow("dots inside a name are fine") << kSha256 + "  a/..b\n" << sums << list({entry("a/..b", kSha256)});
    QTest::newRow("empty name") << kSha256 + "  \n" << sums << list({}, 1);
    QTest::newRow("UTF-8 name") << kSha256 + "  файл.txt\n" << sums << list({entry(QStringLiteral("файл.txt"), kSha256)});
    QTest::newRow("good lines kept around bad ones")
        << kSha256 + "  a\nrubbish\n" + kSha256 + "  b\n" << sums << list({entry("a", kSha256), entry("b", kSha256)}, 1);
}

void TestChecksumFile::parse()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fileName);
    QFETCH(ChecksumList, expected);

    QCOMPARE(ChecksumFile::parse(content, fileName), expected);
}

void TestChecksumFile::namesUnderEachSystemsRule_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ChecksumFile::NameRule>("rule");
    QTest::addColumn<ChecksumList>("expected");

    const auto windows = ChecksumFile::NameRule::Windows;
    const auto posix = ChecksumFile::NameRule::Posix;
    const QList<QPair<const char *, QByteArray>> climbing = {
        {"parent folders with backslashes", kSha256 + "  ..\\..\\secret.txt\n"},
        {"down, then up past the start", kSha256 + "  sub\\..\\..\\..\\secret.txt\n"},
        {"BSD form with backslashes", "SHA256 (..\\..\\Windows\\win.ini) = " + kSha256 + "\n"},
        {"escaped backslashes", "\\" + kSha256 + "  ..\\\\..\\\\x\n"},
        {"slashes and backslashes mixed", kSha256 + "  a/..\\..\\x\n"},
        {"drive, relative", kSha256 + "  C:x\n"},
        {"drive, absolute", kSha256 + "  C:\\Windows\\win.ini\n"},
        {"root of the drive", kSha256 + "  \\Windows\\win.ini\n"},
        {"share", kSha256 + "  \\\\server\\share\\x\n"},
        {"share with slashes", kSha256 + "  //server/share/x\n"},
        {"device path", kSha256 + "  \\\\?\\C:\\x\n"},
        {"alternate data stream", kSha256 + "  notes.txt:hidden\n"},
        {"parent with a trailing space", kSha256 + "  .. \\x\n"},
        {"three dots", kSha256 + "  ...\\x\n"},
    };
    for (const auto &[why, line] : climbing) {
        QTest::addRow("windows: %s refused", why) << line << windows << list({}, 1);
        // There a backslash and a colon are only characters of a name.
        if (!line.startsWith("SHA256") && !line.contains('/') && !line.startsWith('\\'))
            QTest::addRow("posix: %s is a name", why)
                << line << posix << list({entry(QString::fromLatin1(line.mid(kSha256.size() + 2).chopped(1)), kSha256)});
    }
    QTest::newRow("windows: a folder below kept") << kSha256 + "  sub\\file.txt\n" << windows
                                                  << list({entry(QStringLiteral("sub\\file.txt"), kSha256)});
    QTest::newRow("windows: the folder itself, then a file") << kSha256 + "  .\\a.txt\n" << windows
                                                             << list({entry(QStringLiteral(".\\a.txt"), kSha256)});
    QTest::newRow("windows: dots inside a name are fine") << kSha256 + "  a\\..b\n" << windows
                                                          << list({entry(QStringLiteral("a\\..b"), kSha256)});
    QTest::newRow("windows: good lines kept around a refused one")
        << kSha256 + "  a\n" + kSha256 + "  ..\\b\n" + kSha256 + "  c\n" << windows
        << list({entry("a", kSha256), entry("c", kSha256)}, 1);
    QTest::newRow("posix: parent folder still refused") << kSha256 + "  a/../../b\n" << posix << list({}, 1);
}

void TestChecksumFile::namesUnderEachSystemsRule()
{
    QFETCH(QByteArray, content);
    QFETCH(ChecksumFile::NameRule, rule);
    QFETCH(ChecksumList, expected);

    QCOMPARE(ChecksumFile::parse(content, QStringLiteral("SHA256SUMS"), nullptr, rule), expected);
}

void TestChecksumFile::refusesAnAbsurdlyLargeFile()
{
    const QByteArray line = kSha256 + "  a\n";
    QByteArray content;
    while (content.size() <= ChecksumFile::kMaxBytes)
        content += line;
    const ChecksumList parsed = ChecksumFile::parse(content, QStringLiteral("SHA256SUMS"));
    QVERIFY(parsed.refused);
    QVERIFY(parsed.entries.isEmpty());
}

void TestChecksumFile::summary()
{
    const ChecksumEntry e = entry("a", kSha256);
    const QList<ChecksumCheck> checks = {{e, ChecksumStatus::Match},
                                         {e, ChecksumStatus::Match},
                                         {e, ChecksumStatus::Mismatch},
                                         {e, ChecksumStatus::Missing},
                                         {e, ChecksumStatus::Unreadable}};
    QCOMPARE(ChecksumFile::summary(checks, 2),
             QStringLiteral("Проверено файлов: 5 — совпадают: 2, не совпадают: 1, нет файла: 1, не читаются: 1, "
                            "пропущено строк: 2"));
    QCOMPARE(ChecksumFile::summary(checks.mid(0, 2), 0), QStringLiteral("Проверено файлов: 2 — совпадают: 2"));
}

QTEST_GUILESS_MAIN(TestChecksumFile)
#include "tst_checksumfile.moc"
