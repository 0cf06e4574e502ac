// Statistics of the password generator with seeded generators, so a run is repeatable.
#include "ChiSquare.h"
#include "PasswordGenerator.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <utility>

Q_DECLARE_METATYPE(PasswordGenerator::Sets)

class TestPasswordGenerator : public QObject
{
    Q_OBJECT

private slots:
    void setsAreExactAndDisjoint();
    void everyPoolCharacterIsEquallyLikely_data();
    void everyPoolCharacterIsEquallyLikely();
    void shuffleGivesEveryOrder();
    void requiredCharactersLandAnywhere();
};

void TestPasswordGenerator::setsAreExactAndDisjoint()
{
    QCOMPARE(PasswordGenerator::lowerSet(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(PasswordGenerator::upperSet(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    QCOMPARE(PasswordGenerator::digitSet(), QStringLiteral("0123456789"));
    QCOMPARE(PasswordGenerator::symbolSet(), QStringLiteral("!@#$%^&*()-_=+[]{};:,.<>?"));
    const QString all = PasswordGenerator::pool({});
    QCOMPARE(all.size(), 87);
    QCOMPARE(QSet<QChar>(all.begin(), all.end()).size(), 87);
    QCOMPARE(PasswordGenerator::pool({false, false, false, false}), QString());
    QCOMPARE(PasswordGenerator::generate({false, false, false, false}, 16, *QRandomGenerator::global()), QString());
}

void TestPasswordGenerator::everyPoolCharacterIsEquallyLikely_data()
{
    QTest::addColumn<PasswordGenerator::Sets>("sets");
    QTest::addColumn<int>("length");

    QTest::newRow("all four sets, length 64") << PasswordGenerator::Sets{true, true, true, true} << 64;
    QTest::newRow("digits only, length 8") << PasswordGenerator::Sets{false, false, true, false} << 8;
    QTest::newRow("a-z and symbols, length 20") << PasswordGenerator::Sets{true, false, false, true} << 20;
}

// Apart from the one required character per set, every position is a uniform
// draw from the pool, so each character's count is known up to chance.
void TestPasswordGenerator::everyPoolCharacterIsEquallyLikely()
{
    QFETCH(PasswordGenerator::Sets, sets);
    QFETCH(int, length);

    const QString pool = PasswordGenerator::pool(sets);
    QString required;
    for (const auto &[chosen, first] : {std::pair{sets.lower, 'a'}, std::pair{sets.upper, 'A'},
                                        std::pair{sets.digits, '0'}, std::pair{sets.symbols, '!'}})
        if (chosen)
            required += QLatin1Char(first);
    const int passwords = 3000;
    QRandomGenerator random(20240611u + static_cast<quint32>(length));

    QHash<QChar, int> counts;
    for (int n = 0; n < passwords; ++n) {
        const QString password = PasswordGenerator::generate(sets, length, random);
        QCOMPARE(password.size(), length);
        for (QChar c : password) {
            QVERIFY2(pool.contains(c), qPrintable(password));
            ++counts[c];
        }
    }

    const double draws = double(passwords) * (length - required.size());
    QList<double> observed;
    QList<double> expected;
    for (QChar c : pool) {
        observed << counts.value(c) - (required.contains(c) ? passwords : 0);
        expected << draws / pool.size();
    }
    const double statistic = chiSquare(observed, expected);
    QVERIFY2(statistic < generousChiSquareBound(int(pool.size()) - 1), QByteArray::number(statistic).constData());
}

void TestPasswordGenerator::shuffleGivesEveryOrder()
{
    const QString start = QStringLiteral("01234567");
    const int rounds = 80000;
    QRandomGenerator random(7u);
    QList<double> observed(start.size() * start.size(), 0);
    for (int n = 0; n < rounds; ++n) {
        QString text = start;
        PasswordGenerator::shuffle(text, random);
        QCOMPARE(text.size(), start.size());
        for (int position = 0; position < text.size(); ++position)
            ++observed[text[position].digitValue() * start.size() + position];
    }
    // Every character at every position one time in eight.
    const QList<double> expected(observed.size(), double(rounds) / start.size());
    const double statistic = chiSquare(observed, expected);
    QVERIFY2(statistic < generousChiSquareBound(49), QByteArray::number(statistic).constData());

    QString single = QStringLiteral("x");
    PasswordGenerator::shuffle(single, random);
    QCOMPARE(single, QStringLiteral("x"));
}

// The required "aA0!" start at the front; after the shuffle no position
// prefers any set.
void TestPasswordGenerator::requiredCharactersLandAnywhere()
{
    const int length = 8;
    const int passwords = 20000;
    QRandomGenerator random(99u);
    const QStringList sets = {PasswordGenerator::lowerSet(), PasswordGenerator::upperSet(),
                              PasswordGenerator::digitSet(), PasswordGenerator::symbolSet()};
    QList<double> observed(sets.size() * length, 0);
    QList<double> perSet(sets.size(), 0);
    for (int n = 0; n < passwords; ++n) {
        const QString password = PasswordGenerator::generate({}, length, random);
        for (int position = 0; position < length; ++position) {
            for (int s = 0; s < sets.size(); ++s) {
                if (sets[s].contains(password[position])) {
                    ++observed[s * length + position];
                    ++perSet[s];
                }
            }
        }
    }
    QList<double> expected;
    for (int s = 0; s < sets.size(); ++s)
        for (int position = 0; position < length; ++position)
            expected << perSet[s] / length;
    const double statistic = chiSquare(observed, expected);
    QVERIFY2(statistic < generousChiSquareBound((sets.size() - 1) * (length - 1)),
             QByteArray::number(statistic).constData());
}

QTEST_GUILESS_MAIN(TestPasswordGenerator)
#include "tst_passwordgenerator.moc"
