// What the hash page says beside a digest: the verdict against an expected
// digest, with the algorithm a pasted length suggests, the progress line and
// the caption of what the digest is of.
#include "ExpectedDigest.h"
#include "HashCaption.h"
#include "HashProgress.h"

#include <QDir>
#include <QTest>

using Kind = ExpectedDigest::Verdict::Kind;
Q_DECLARE_METATYPE(Kind)

namespace {

const QList<ExpectedDigest::Algorithm> kOffered = {
    {QStringLiteral("MD5"), 32},     {QStringLiteral("SHA-1"), 40},    {QStringLiteral("SHA-224"), 56},
    {QStringLiteral("SHA-256"), 64}, {QStringLiteral("SHA-384"), 96},  {QStringLiteral("SHA-512"), 128},
    {QStringLiteral("SHA3-256"), 64}, {QStringLiteral("SHA3-512"), 128},
};
constexpr int kSha256 = 3;
constexpr int kMd5 = 0;
const QString kAbcSha256 = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
const QString kAbcMd5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
constexpr qint64 kMiB = 1 << 20;
constexpr qint64 kGiB = kMiB << 10;

} // namespace

class TestHashTexts : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data();
    void verdict();
    void verdictHtml();
    void pastedSeparatorsAndForeignCharacters_data();
    void pastedSeparatorsAndForeignCharacters();
    void progressLine_data();
    void progressLine();
    void permille_data();
    void permille();
    void captionGivesWay_data();
    void captionGivesWay();
    void extension_data();
    void extension();
};

void TestHashTexts::verdict_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("likely");

    QTest::newRow("nothing typed") << QString() << kAbcSha256 << kSha256 << Kind::None << QString();
    QTest::newRow("only spaces typed") << QStringLiteral("  \t") << kAbcSha256 << kSha256 << Kind::None << QString();
    QTest::newRow("no digest computed") << kAbcSha256 << QString() << kSha256 << Kind::None << QString();
    QTest::newRow("same digest") << kAbcSha256 << kAbcSha256 << kSha256 << Kind::Match << QString();
    QTest::newRow("upper case matches") << kAbcSha256.toUpper() << kAbcSha256 << kSha256 << Kind::Match << QString();
    QTest::newRow("spaces, tabs and line breaks ignored")
        << QStringLiteral(" ba7816bf 8f01cfea\t414140de5dae2223b00361a396177a9c\nb410ff61f20015ad ") << kAbcSha256
        << kSha256 << Kind::Match << QString();
    QTest::newRow("one digit changed, same length: no hint")
        << QStringLiteral("ca7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad") << kAbcSha256
        << kSha256 << Kind::Mismatch << QString();
    QTest::newRow("MD5 pasted while SHA-256 chosen") << kAbcMd5 << kAbcSha256 << kSha256 << Kind::Mismatch
                                                     << QStringLiteral("MD5");
    QTest::newRow("64 digits while MD5 chosen: both 64-digit families named")
        << kAbcSha256 << kAbcMd5 << kMd5 << Kind::Mismatch << QStringLiteral("SHA-256 или SHA3-256");
    QTest::newRow("64 digits while SHA3-256 chosen: the length fits, no hint")
        << kAbcSha256 << QString(64, QLatin1Char('0')) << 6 << Kind::Mismatch << QString();
    QTest::newRow("a length of no algorithm") << kAbcMd5 + QStringLiteral("0") << kAbcSha256 << kSha256
                                              << Kind::Mismatch << QString();
    QTest::newRow("not hexadecimal: no hint") << QString(32, QLatin1Char('z')) << kAbcSha256 << kSha256
                                              << Kind::Mismatch << QString();
}

void TestHashTexts::verdict()
{
    QFETCH(QString, typed);
    QFETCH(QString, actual);
    QFETCH(int, chosen);
    QFETCH(Kind, kind);
    QFETCH(QString, likely);

    const ExpectedDigest::Verdict got = ExpectedDigest::check(typed, actual, kOffered, chosen);
    QCOMPARE(got.kind, kind);
    QCOMPARE(got.likely, likely);
}

void TestHashTexts::verdictHtml()
{
    using ExpectedDigest::Verdict;
    QCOMPARE(ExpectedDigest::html(Verdict{}), QString());
    const QString match = ExpectedDigest::html(Verdict{Kind::Match, QString(), QString(), QString()});
    QVERIFY(match.contains(QStringLiteral("#2e7d32")));
    QVERIFY(match.contains(QStringLiteral("✓ совпадает</span>")));
    // Among several digests, the one that matched is named, its name escaped.
    const QString named = ExpectedDigest::html(Verdict{Kind::Match, QString(), QString(), QStringLiteral("SHA<512>")});
    QVERIFY(named.contains(QStringLiteral("✓ совпадает (SHA&lt;512&gt;)</span>")));
    const QString mismatch = ExpectedDigest::html(Verdict{Kind::Mismatch, QStringLiteral("SHA-256 или SHA3-256"), QString(), QString()});
    QVERIFY(mismatch.contains(QStringLiteral("#c62828")));
    QVERIFY(mismatch.contains(QStringLiteral("✗ не совпадает")));
    QVERIFY(mismatch.endsWith(QStringLiteral(" — похоже на SHA-256 или SHA3-256")));
}

void TestHashTexts::pastedSeparatorsAndForeignCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("foreign");

    const auto around = [](const QString &separator) {
        QString text = kAbcSha256;
        for (int at = 62; at > 0; at -= 2)
            text.insert(at, separator);
        return text;
    };
    QTest::newRow("zero-width space inside") << QString(kAbcSha256).insert(20, QChar(0x200B)) << Kind::Match << QString();
    QTest::newRow("byte order mark in front") << QChar(0xFEFF) + kAbcSha256 << Kind::Match << QString();
    QTest::newRow("word joiner and soft hyphen")
        << QString(kAbcSha256).insert(40, QChar(0x2060)).insert(8, QChar(0x00AD)) << Kind::Match << QString();
    QTest::newRow("no-break spaces between groups") << around(QString(QChar(0x00A0))) << Kind::Match << QString();
    QTest::newRow("narrow no-break space") << QString(kAbcSha256).insert(32, QChar(0x202F)) << Kind::Match << QString();
    QTest::newRow("pairs split by colons") << around(QStringLiteral(":")).toUpper() << Kind::Match << QString();
    QTest::newRow("pairs split by dashes") << around(QStringLiteral("-")) << Kind::Match << QString();
    QTest::newRow("a letter past f is named")
        << QString(kAbcSha256).replace(0, 1, QLatin1Char('g')) << Kind::Mismatch << QStringLiteral("g");
    QTest::newRow("a Cyrillic look-alike is named")
        << QString(kAbcSha256).replace(10, 1, QChar(0x0430)) << Kind::Mismatch << QString(QChar(0x0430));
    QTest::newRow("a tool's prefix is named, each letter once")
        << QStringLiteral("sha256:") + kAbcSha256 << Kind::Mismatch << QStringLiteral("sh");
}

void TestHashTexts::pastedSeparatorsAndForeignCharacters()
{
    QFETCH(QString, typed);
    QFETCH(Kind, kind);
    QFETCH(QString, foreign);

    const ExpectedDigest::Verdict got = ExpectedDigest::check(typed, kAbcSha256, kOffered, kSha256);
    QCOMPARE(got.kind, kind);
    QCOMPARE(got.foreign, foreign);
    QCOMPARE(got.likely, QString());
    const QString html = ExpectedDigest::html(got);
    for (const QChar c : foreign)
        QVERIFY2(html.contains(QStringLiteral("«%1» (U+%2)").arg(c).arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))),
                 qPrintable(html));
    QCOMPARE(html.contains(QStringLiteral("не шестнадцатеричные символы")), !foreign.isEmpty());
}

void TestHashTexts::progressLine_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");

    QTest::newRow("at the start: no speed yet") << qint64(0) << 4 * kGiB << qint64(0) << QStringLiteral("0.0 МБ из 4.0 ГБ");
    QTest::newRow("too early for a speed") << 10 * kMiB << 4 * kGiB << qint64(100)
                                           << QStringLiteral("10.0 МБ из 4.0 ГБ");
    QTest::newRow("1 GiB of 4 in 2 s: 512 MiB/s, 6 s left")
        << kGiB << 4 * kGiB << qint64(2000) << QStringLiteral("1.0 ГБ из 4.0 ГБ · 512 МБ/с · осталось 6 с");
    QTest::newRow("minutes left")
        << 100 * kMiB << 20 * kGiB << qint64(1000) << QStringLiteral("100.0 МБ из 20.0 ГБ · 100 МБ/с · осталось 3 мин 24 с");
    QTest::newRow("hours left") << 10 * kMiB << 100 * kGiB << qint64(1000)
                                << QStringLiteral("10.0 МБ из 100.0 ГБ · 10 МБ/с · осталось 2 ч 50 мин");
    QTest::newRow("unknown total: bytes and speed only")
        << 3 * kMiB << qint64(0) << qint64(1000) << QStringLiteral("3.0 МБ · 3 МБ/с");
    QTest::newRow("file grew past its size: no time left")
        << 3 * kMiB << 2 * kMiB << qint64(1000) << QStringLiteral("3.0 МБ · 3 МБ/с");
}

void TestHashTexts::progressLine()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);

    QCOMPARE(HashProgress::describe(done, total, elapsedMs), expected);
}

void TestHashTexts::permille_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("expected");

    QTest::newRow("unknown total") << qint64(5) << qint64(0) << 0;
    QTest::newRow("half of 8 TiB, no overflow") << (qint64(4) << 40) << (qint64(8) << 40) << 500;
    QTest::newRow("past the total stays full") << qint64(11) << qint64(10) << 1000;
}

void TestHashTexts::permille()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, expected);

    QCOMPARE(HashProgress::permille(done, total), expected);
}

void TestHashTexts::captionGivesWay_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("width"); // in characters
    QTest::addColumn<QString>("shown");

    const QString changed = QStringLiteral("— вычислен до изменения выбора");
    const QString downloads = QStringLiteral("/home/anna/Загрузки/big.iso");
    QTest::newRow("room for the whole line")
        << QStringLiteral("SHA-256") << downloads << changed << 200
        << QStringLiteral("SHA-256 · /home/anna/Загрузки/big.iso — вычислен до изменения выбора");
    QTest::newRow("exactly as wide as the line") << QStringLiteral("MD5") << downloads << QString() << 33
                                                 << QStringLiteral("MD5 · /home/anna/Загрузки/big.iso");
    QTest::newRow("outermost folder goes first") << QStringLiteral("MD5") << downloads << QString() << 32
                                                 << QStringLiteral("MD5 · …/anna/Загрузки/big.iso");
    QTest::newRow("the folder nearest the file goes last") << QStringLiteral("MD5") << downloads << QString() << 27
                                                           << QStringLiteral("MD5 · …/Загрузки/big.iso");
    QTest::newRow("no folder left, the name whole")
        << QStringLiteral("SHA-256") << downloads << changed << 50
        << QStringLiteral("SHA-256 · big.iso — вычислен до изменения выбора");
    QTest::newRow("then the middle of the name")
        << QStringLiteral("SHA3-512") << QStringLiteral("/mnt/Образы/установочный-диск-2026.iso") << changed << 53
        << QStringLiteral("SHA3-512 · уст…026.iso — вычислен до изменения выбора");
    QTest::newRow("the ends of an archive's name both stay")
        << QStringLiteral("SHA-256") << QStringLiteral("/srv/исходники-проекта-2026.tar.gz") << QString() << 21
        << QStringLiteral("SHA-256 · ис…6.tar.gz");
    QTest::newRow("a name without an extension shrinks in its middle")
        << QStringLiteral("SHA-1") << QStringLiteral("/usr/bin/длинноеимяпрограммы") << QString() << 14
        << QStringLiteral("SHA-1 · дли…мы");
    QTest::newRow("too narrow: algorithm, extension and note still stay")
        << QStringLiteral("SHA-256") << downloads << changed << 10
        << QStringLiteral("SHA-256 · ….iso — вычислен до изменения выбора");
    QTest::newRow("a name with no folder") << QStringLiteral("MD5") << QStringLiteral("отчёт-за-год.pdf") << QString()
                                           << 13 << QStringLiteral("MD5 · о…д.pdf");
    QTest::newRow("a drive's folders go like any")
        << QStringLiteral("MD5") << QStringLiteral("C:/Образы/big.iso") << QString() << 22
        << QStringLiteral("MD5 · …%1Образы%1big.iso").arg(QDir::separator());
}

void TestHashTexts::captionGivesWay()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, path);
    QFETCH(QString, note);
    QFETCH(int, width);
    QFETCH(QString, shown);

    const auto characters = [](const QString &text) { return int(text.size()); };
    QCOMPARE(HashCaption::fit(algorithm, path, note, width, characters), shown);
}

void TestHashTexts::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");

    QTest::newRow("image") << QStringLiteral("debian-12.iso") << QStringLiteral(".iso");
    QTest::newRow("compressed archive") << QStringLiteral("src.tar.xz") << QStringLiteral(".tar.xz");
    QTest::newRow("archive's ends in capitals") << QStringLiteral("SRC.TAR.GZ") << QStringLiteral(".TAR.GZ");
    QTest::newRow("no dot") << QStringLiteral("README") << QString();
    QTest::newRow("hidden file") << QStringLiteral(".bashrc") << QString();
    QTest::newRow("a dot in a sentence") << QStringLiteral("Отчёт. Итоги года") << QString();
    QTest::newRow("too long to be a kind") << QStringLiteral("notes.перечитатьпозже") << QString();
    QTest::newRow("trailing dot") << QStringLiteral("name.") << QString();
    QTest::newRow("Cyrillic extension") << QStringLiteral("письмо.док") << QStringLiteral(".док");
}

void TestHashTexts::extension()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QCOMPARE(HashCaption::extension(name), extension);
}

QTEST_GUILESS_MAIN(TestHashTexts)
#include "tst_hashtexts.moc"
