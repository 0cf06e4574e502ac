// Entropy of the password generator and the words the page shows for it.
#include "PasswordGenerator.h"
#include "PasswordStrength.h"

#include <QHash>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>

Q_DECLARE_METATYPE(PasswordStrength)

namespace {

// The generator's process followed literally for sets of tiny sizes: every
// draw of the required characters, of the fill and of the order, each
// equally likely; returns the entropy of the passwords that come out.
double enumeratedEntropy(const QList<int> &sizes, int length)
{
    // Set i is the characters 'a' + offset … of its size, the sets disjoint.
    QList<QString> sets;
    QString pool;
    for (int size : sizes) {
        QString set;
        for (int c = 0; c < size; ++c)
            set += QChar(static_cast<char16_t>(u'a' + pool.size() + c));
        sets << set;
        pool += set;
    }
    const int k = static_cast<int>(sizes.size());
    QList<int> order(length);
    std::iota(order.begin(), order.end(), 0);
    QList<QList<int>> orders;
    do
        orders << order;
    while (std::next_permutation(order.begin(), order.end()));

    QHash<QString, double> probability;
    double cases = 1;
    for (int size : sizes)
        cases *= size;
    cases *= std::pow(double(pool.size()), length - k) * double(orders.size());
    QList<int> digits(length, 0); // index into its set for the first k, into the pool after
    while (true) {
        QString drawn;
        for (int i = 0; i < length; ++i)
            drawn += i < k ? sets[i][digits[i]] : pool[digits[i]];
        for (const QList<int> &o : orders) {
            QString out(length, QChar());
            for (int i = 0; i < length; ++i)
                out[o[i]] = drawn[i];
            probability[out] += 1 / cases;
        }
        int i = 0;
        while (i < length && ++digits[i] == (i < k ? sizes[i] : int(pool.size())))
            digits[i++] = 0;
        if (i == length)
            break;
    }
    double entropy = 0;
    for (double p : probability)
        entropy -= p * std::log2(p);
    return entropy;
}

} // namespace

class TestPasswordStrength : public QObject
{
    Q_OBJECT

private slots:
    void entropyMatchesTheProcess_data();
    void entropyMatchesTheProcess();
    void entropyOfTheRealSetsIsWithinItsBounds_data();
    void entropyOfTheRealSetsIsWithinItsBounds();
    void nothingToDrawFrom();
    void levels_data();
    void levels();
};

void TestPasswordStrength::entropyMatchesTheProcess_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("expected"); // negative: enumerate the process

    QTest::newRow("one set: length times log2 of its size") << QList<int>{10} << 8 << 8 * std::log2(10.0);
    QTest::newRow("one set, longest") << QList<int>{26} << 64 << 64 * std::log2(26.0);
    QTest::newRow("two sets of 2 and 3, length 4, enumerated") << QList<int>{2, 3} << 4 << -1.0;
    QTest::newRow("three sets of 1, 2, 2, length 5, enumerated") << QList<int>{1, 2, 2} << 5 << -1.0;
    QTest::newRow("length equal to the number of sets, enumerated") << QList<int>{2, 3} << 2 << -1.0;
}

void TestPasswordStrength::entropyMatchesTheProcess()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, length);
    QFETCH(double, expected);
    if (expected < 0)
        expected = enumeratedEntropy(sizes, length);
    const double bits = generationEntropyBits(sizes, length);
    QVERIFY2(std::abs(bits - expected) < 1e-9, qPrintable(QStringLiteral("%1 against %2").arg(bits).arg(expected)));
}

void TestPasswordStrength::entropyOfTheRealSetsIsWithinItsBounds_data()
{
    QTest::addColumn<PasswordGenerator::Sets>("sets");
    QTest::addColumn<int>("length");

    QTest::newRow("all four sets, length 8") << PasswordGenerator::Sets{} << 8;
    QTest::newRow("all four sets, length 16") << PasswordGenerator::Sets{} << 16;
    QTest::newRow("all four sets, length 64") << PasswordGenerator::Sets{} << 64;
    QTest::newRow("digits and symbols, length 8") << PasswordGenerator::Sets{false, false, true, true} << 8;
    QTest::newRow("all four without similar, length 12") << PasswordGenerator::Sets{true, true, true, true, true} << 12;
}

// Above: log2 of the number of passwords holding every set, all equally
// likely at best. Below: the random draws less what the output hides of
// them, the places of the required characters.
void TestPasswordStrength::entropyOfTheRealSetsIsWithinItsBounds()
{
    QFETCH(PasswordGenerator::Sets, sets);
    QFETCH(int, length);

    QList<int> sizes;
    for (const QString &set : PasswordGenerator::chosenSets(sets))
        sizes << int(set.size());
    const int k = int(sizes.size());
    const double pool = std::accumulate(sizes.begin(), sizes.end(), 0.0);

    double holdingEvery = 0;
    for (int subset = 0; subset < (1 << k); ++subset) {
        double left = pool;
        for (int i = 0; i < k; ++i)
            if (subset & (1 << i))
                left -= sizes[i];
        holdingEvery += (__builtin_popcount(subset) % 2 ? -1 : 1) * std::pow(left, length);
    }
    double lower = (length - k) * std::log2(pool);
    for (int i = 0; i < k; ++i)
        lower += std::log2(sizes[i]) - std::log2(length - i);

    const double bits = generationEntropyBits(sizes, length);
    QVERIFY2(bits <= std::log2(holdingEvery) + 1e-9 && bits >= lower - 1e-9,
             qPrintable(QStringLiteral("%1 not within %2 … %3").arg(bits).arg(lower).arg(std::log2(holdingEvery))));
    QVERIFY(bits < length * std::log2(pool));
}

void TestPasswordStrength::nothingToDrawFrom()
{
    QCOMPARE(generationEntropyBits({}, 16), 0.0);
    QCOMPARE(generationEntropyBits({10, 0}, 16), 0.0);
    QCOMPARE(passwordStrength(0), (PasswordStrength{0, PasswordStrength::Level::Weak}));
    QCOMPARE(passwordStrength(-3), (PasswordStrength{0, PasswordStrength::Level::Weak}));
}

void TestPasswordStrength::levels_data()
{
    QTest::addColumn<double>("bits");
    QTest::addColumn<PasswordStrength>("expected");
    QTest::addColumn<QString>("text");

    using L = PasswordStrength::Level;
    QTest::newRow("1 bit") << 1.0 << PasswordStrength{1, L::Weak} << QStringLiteral("1 бит — слабый");
    QTest::newRow("digits only, length 8") << 26.58 << PasswordStrength{26, L::Weak} << QStringLiteral("26 бит — слабый");
    QTest::newRow("just below medium is weak") << 44.99 << PasswordStrength{44, L::Weak} << QStringLiteral("44 бита — слабый");
    QTest::newRow("45 is medium") << 45.0 << PasswordStrength{45, L::Medium} << QStringLiteral("45 бит — средний");
    QTest::newRow("52 takes бита") << 52.3 << PasswordStrength{52, L::Medium} << QStringLiteral("52 бита — средний");
    QTest::newRow("just below strong") << 69.999 << PasswordStrength{69, L::Medium} << QStringLiteral("69 бит — средний");
    QTest::newRow("70 is strong") << 70.0 << PasswordStrength{70, L::Strong} << QStringLiteral("70 бит — надёжный");
    QTest::newRow("just below very strong") << 99.9 << PasswordStrength{99, L::Strong} << QStringLiteral("99 бит — надёжный");
    QTest::newRow("100 is very strong")
        << 100.0 << PasswordStrength{100, L::VeryStrong} << QStringLiteral("100 бит — очень надёжный");
    QTest::newRow("102 takes бита")
        << 102.4 << PasswordStrength{102, L::VeryStrong} << QStringLiteral("102 бита — очень надёжный");
    QTest::newRow("112 takes бит")
        << 112.0 << PasswordStrength{112, L::VeryStrong} << QStringLiteral("112 бит — очень надёжный");
    QTest::newRow("121 takes бит")
        << 121.0 << PasswordStrength{121, L::VeryStrong} << QStringLiteral("121 бит — очень надёжный");
}

void TestPasswordStrength::levels()
{
    QFETCH(double, bits);
    QFETCH(PasswordStrength, expected);
    QFETCH(QString, text);
    QCOMPARE(passwordStrength(bits), expected);
    QCOMPARE(strengthText(expected), text);
}

QTEST_GUILESS_MAIN(TestPasswordStrength)
#include "tst_passwordstrength.moc"
