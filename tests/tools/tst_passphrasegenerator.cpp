// The passphrase generator and its word lists, with seeded generators where
// statistics are taken, so a run is repeatable.
#include "ChiSquare.h"
#include "PassphraseGenerator.h"

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

using WordList = PassphraseGenerator::WordList;
using Options = PassphraseGenerator::Options;

Q_DECLARE_METATYPE(PassphraseGenerator::Options)
Q_DECLARE_METATYPE(PassphraseGenerator::WordList)

namespace {

// The word a phrase part was made from: without the digit, in lower case.
QString baseWord(QString part)
{
    if (!part.isEmpty() && part.back().isDigit())
        part.chop(1);
    return part.toLower();
}

} // namespace

class TestPassphraseGenerator : public QObject
{
    Q_OBJECT

private slots:
    void wordLists_data();
    void wordLists();
    void parseWordList();
    void uniformIndex_data();
    void uniformIndex();
    void indexOfAHugeBoundIsUnbiased();
    void phrases_data();
    void phrases();
    void entropyBits_data();
    void entropyBits();
    void everyWordIsEquallyLikely_data();
    void everyWordIsEquallyLikely();
    void digitAndItsWordAreUniform();
};

void TestPassphraseGenerator::wordLists_data()
{
    QTest::addColumn<WordList>("list");
    QTest::addColumn<int>("least");
    QTest::addColumn<QString>("pattern");

    // Lowercase letters of the list's alphabet only: no ё, no hyphen, no digit.
    QTest::newRow("Русские слова: 2048 nouns of 4 to 8 letters")
        << WordList::Russian << 2048 << QStringLiteral("[абвгдежзийклмнопрстуфхцчшщъыьэюя]{4,8}");
    QTest::newRow("English words: the 7776 of the EFF list") << WordList::English << 7776 << QStringLiteral("[a-z]{3,9}");
}

void TestPassphraseGenerator::wordLists()
{
    QFETCH(WordList, list);
    QFETCH(int, least);
    QFETCH(QString, pattern);

    const QStringList &words = PassphraseGenerator::words(list);
    QVERIFY2(words.size() >= least, qPrintable(QString::number(words.size())));
    // Loaded once: the same list every time.
    QCOMPARE(&PassphraseGenerator::words(list), &words);
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    for (const QString &word : words)
        QVERIFY2(whole.match(word).hasMatch(), qPrintable(word));
    // A repeated word would be drawn twice as often and the bits overstated.
    QCOMPARE(QSet<QString>(words.begin(), words.end()).size(), words.size());
}

void TestPassphraseGenerator::parseWordList()
{
    const QByteArray text = "# source and licence\n\nслово\r\n  дом \n#comment\nword\n";
    QCOMPARE(PassphraseGenerator::parseWordList(text),
             QStringList({QStringLiteral("слово"), QStringLiteral("дом"), QStringLiteral("word")}));
    QCOMPARE(PassphraseGenerator::parseWordList(QByteArray()), QStringList());
}

void TestPassphraseGenerator::uniformIndex_data()
{
    QTest::addColumn<quint32>("bound");
    QTest::addColumn<QList<quint32>>("draws");
    QTest::addColumn<quint32>("index");
    QTest::addColumn<int>("used");

    QTest::newRow("bound 1: the first draw gives 0") << 1U << QList<quint32>{0xFFFFFFFFU} << 0U << 1;
    QTest::newRow("bound 2048, a power of two: no draw is refused")
        << 2048U << QList<quint32>{0U, 5U} << 0U << 1;
    QTest::newRow("bound 2048: the top draw gives the last word")
        << 2048U << QList<quint32>{0xFFFFFFFFU} << 2047U << 1;
    // 2^32 mod 3 = 1: the value 0 would make 0 one draw more likely.
    QTest::newRow("bound 3: 0 is refused, 5 gives 2") << 3U << QList<quint32>{0U, 5U} << 2U << 2;
    QTest::newRow("bound 3: 1 is the first value taken") << 3U << QList<quint32>{1U} << 1U << 1;
    // 2^32 mod 7776 = 2560.
    QTest::newRow("bound 7776: 2559 is refused, 2560 gives 2560")
        << 7776U << QList<quint32>{2559U, 2560U} << 2560U << 2;
    // 2^32 mod (2^31 + 1) = 2^31 − 1: nearly half the draws go again.
    QTest::newRow("bound 2^31 + 1: draws below 2^31 − 1 are refused")
        << 0x80000001U << QList<quint32>{0U, 0x7FFFFFFEU, 0x7FFFFFFFU} << 0x7FFFFFFFU << 3;
}

void TestPassphraseGenerator::uniformIndex()
{
    QFETCH(quint32, bound);
    QFETCH(QList<quint32>, draws);
    QFETCH(quint32, index);
    QFETCH(int, used);

    int next = 0;
    const quint32 result = PassphraseGenerator::uniformIndex(bound, [&] { return draws.at(next++); });
    QCOMPARE(result, index);
    QCOMPARE(next, used);
}

// With a bound of 3 · 2^30, taking a draw modulo the bound would make the
// first third of the results twice as likely as the others.
void TestPassphraseGenerator::indexOfAHugeBoundIsUnbiased()
{
    QRandomGenerator generator(20261213);
    const quint32 third = 1U << 30;
    const int draws = 30000;
    QList<double> observed(3, 0);
    for (int n = 0; n < draws; ++n)
        ++observed[PassphraseGenerator::uniformIndex(3 * third, generator) / third];
    const double statistic = chiSquare(observed, QList<double>(3, draws / 3.0));
    QVERIFY2(statistic < generousChiSquareBound(2), QByteArray::number(statistic).constData());
}

void TestPassphraseGenerator::phrases_data()
{
    QTest::addColumn<Options>("options");

    QTest::newRow("defaults: 5 Russian words, hyphens") << Options{};
    QTest::newRow("3 Russian words, spaces") << Options{3, QStringLiteral(" "), WordList::Russian, false, false};
    QTest::newRow("12 English words, dots") << Options{12, QStringLiteral("."), WordList::English, false, false};
    QTest::newRow("Russian capitals") << Options{5, QStringLiteral("_"), WordList::Russian, true, false};
    QTest::newRow("English capitals and a digit") << Options{4, QStringLiteral("-"), WordList::English, true, true};
    QTest::newRow("3 Russian words and a digit") << Options{3, QStringLiteral(" "), WordList::Russian, false, true};
}

void TestPassphraseGenerator::phrases()
{
    QFETCH(Options, options);

    const QStringList &words = PassphraseGenerator::words(options.list);
    const QSet<QString> known(words.begin(), words.end());
    const QRegularExpression digit(QStringLiteral("\\d"));
    for (int run = 0; run < 200; ++run) {
        const QString phrase = PassphraseGenerator::generate(options, *QRandomGenerator::system());
        const QStringList parts = phrase.split(options.separator);
        QCOMPARE(parts.size(), options.words);
        QCOMPARE(phrase.count(digit), options.digit ? 1 : 0);
        for (const QString &part : parts) {
            QVERIFY2(known.contains(baseWord(part)), qPrintable(phrase));
            QCOMPARE(part.at(0).isUpper(), options.capitals);
            // Only the first letter changes case; a digit only ever ends a word.
            QCOMPARE(part.mid(1), part.mid(1).toLower());
            QVERIFY2(!part.left(part.size() - 1).contains(digit), qPrintable(phrase));
        }
    }
}

void TestPassphraseGenerator::entropyBits_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("listSize");
    QTest::addColumn<double>("bits");

    QTest::newRow("5 of 2048: 55") << Options{} << 2048 << 55.0;
    QTest::newRow("5 of 7776: 5 log2 7776") << Options{5, QStringLiteral("-"), WordList::English, false, false}
                                            << 7776 << 5 * std::log2(7776.0);
    QTest::newRow("capitals and separator add nothing")
        << Options{3, QStringLiteral(" "), WordList::Russian, true, false} << 2048 << 33.0;
    QTest::newRow("a digit after one of 5 words: + log2 50")
        << Options{5, QStringLiteral("-"), WordList::Russian, false, true} << 2048 << 55 + std::log2(50.0);
    QTest::newRow("12 of 7776 and a digit: + log2 120")
        << Options{12, QStringLiteral("."), WordList::English, true, true} << 7776
        << 12 * std::log2(7776.0) + std::log2(120.0);
    QTest::newRow("no words: 0") << Options{0, QStringLiteral("-"), WordList::Russian, false, true} << 2048 << 0.0;
}

void TestPassphraseGenerator::entropyBits()
{
    QFETCH(Options, options);
    QFETCH(int, listSize);
    QFETCH(double, bits);

    QVERIFY2(std::abs(PassphraseGenerator::entropyBits(options, listSize) - bits) < 1e-9,
             QByteArray::number(PassphraseGenerator::entropyBits(options, listSize)).constData());
}

void TestPassphraseGenerator::everyWordIsEquallyLikely_data()
{
    QTest::addColumn<WordList>("list");
    QTest::addColumn<int>("phrases");

    QTest::newRow("Русские слова") << WordList::Russian << 30000;
    QTest::newRow("English words") << WordList::English << 80000;
}

// Every word of the list, at every place of the phrase, is one uniform draw:
// each word's count over many phrases is known up to chance.
void TestPassphraseGenerator::everyWordIsEquallyLikely()
{
    QFETCH(WordList, list);
    QFETCH(int, phrases);

    const QStringList &words = PassphraseGenerator::words(list);
    QRandomGenerator generator(7776);
    const Options options{5, QStringLiteral(" "), list, true, false};
    QHash<QString, int> counts;
    for (int n = 0; n < phrases; ++n)
        for (const QString &part : PassphraseGenerator::generate(options, words, generator).split(QLatin1Char(' ')))
            ++counts[baseWord(part)];
    QCOMPARE(counts.size(), words.size());
    QList<double> observed;
    for (const QString &word : words)
        observed << counts.value(word);
    const double statistic = chiSquare(observed, QList<double>(words.size(), 5.0 * phrases / words.size()));
    QVERIFY2(statistic < generousChiSquareBound(int(words.size()) - 1), QByteArray::number(statistic).constData());
}

// The digit: each of the ten values, after each of the words, equally often.
void TestPassphraseGenerator::digitAndItsWordAreUniform()
{
    QRandomGenerator generator(2048);
    const Options options{4, QStringLiteral("-"), WordList::English, false, true};
    const int phrases = 20000;
    QList<double> observed(10 * options.words, 0);
    for (int n = 0; n < phrases; ++n) {
        const QStringList parts = PassphraseGenerator::generate(options, generator).split(QLatin1Char('-'));
        for (int at = 0; at < parts.size(); ++at)
            if (parts[at].back().isDigit())
                ++observed[at * 10 + parts[at].back().digitValue()];
    }
    const double statistic = chiSquare(observed, QList<double>(observed.size(), double(phrases) / observed.size()));
    QVERIFY2(statistic < generousChiSquareBound(int(observed.size()) - 1), QByteArray::number(statistic).constData());
}

QTEST_MAIN(TestPassphraseGenerator)
#include "tst_passphrasegenerator.moc"
