// Statistics of the password generator with seeded generators, so a run is repeatable.
#include "ChiSquare.h"
#include "PasswordGenerator.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>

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
    void requiredCharacterIsAnyOfItsSet_data();
    void requiredCharacterIsAnyOfItsSet();
    void similarCharactersAreLeftOut();
    void grouped_data();
    void grouped();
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
    QTest::newRow("all four sets without similar characters, length 8")
        << PasswordGenerator::Sets{true, true, true, true, true} << 8;
}

// Each position is a uniform draw from the pool, except one per chosen set,
// which is a uniform draw from that set; so each character's count is known
// up to chance.
void TestPasswordGenerator::everyPoolCharacterIsEquallyLikely()
{
    QFETCH(PasswordGenerator::Sets, sets);
    QFETCH(int, length);

    const QStringList chosen = PasswordGenerator::chosenSets(sets);
    const QString pool = PasswordGenerator::pool(sets);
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
        for (const QString &set : chosen)
            QVERIFY2(std::any_of(password.begin(), password.end(), [&set](QChar c) { return set.contains(c); }),
                     qPrintable(password));
    }

    const double fillDraws = double(passwords) * (length - chosen.size());
    QList<double> observed;
    QList<double> expected;
    for (const QString &set : chosen) {
        for (QChar c : set) {
            observed << counts.value(c);
            expected << fillDraws / pool.size() + double(passwords) / set.size();
        }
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

// The required characters start at the front; after the shuffle no position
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

void TestPasswordGenerator::requiredCharacterIsAnyOfItsSet_data()
{
    QTest::addColumn<PasswordGenerator::Sets>("sets");

    QTest::newRow("all four sets") << PasswordGenerator::Sets{true, true, true, true};
    QTest::newRow("digits and symbols") << PasswordGenerator::Sets{false, false, true, true};
    QTest::newRow("all four sets without similar characters")
        << PasswordGenerator::Sets{true, true, true, true, true};
}

// With the length equal to the number of sets the password is nothing but
// its required characters, so every member of a set must turn up as that
// set's one character equally often (a fixed "a", "A", "0", "!" fails this
// by far).
void TestPasswordGenerator::requiredCharacterIsAnyOfItsSet()
{
    QFETCH(PasswordGenerator::Sets, sets);

    const QStringList chosen = PasswordGenerator::chosenSets(sets);
    const int length = static_cast<int>(chosen.size());
    const int passwords = 20000;
    QRandomGenerator random(4242u);
    QHash<QChar, int> counts;
    for (int n = 0; n < passwords; ++n) {
        const QString password = PasswordGenerator::generate(sets, length, random);
        QCOMPARE(password.size(), length);
        for (const QString &set : chosen)
            QCOMPARE(std::count_if(password.begin(), password.end(), [&set](QChar c) { return set.contains(c); }), 1);
        for (QChar c : password)
            ++counts[c];
    }
    for (const QString &set : chosen) {
        QList<double> observed;
        for (QChar c : set)
            observed << counts.value(c);
        const QList<double> expected(set.size(), double(passwords) / set.size());
        const double statistic = chiSquare(observed, expected);
        QVERIFY2(statistic < generousChiSquareBound(int(set.size()) - 1),
                 qPrintable(set + QStringLiteral(": ") + QString::number(statistic)));
    }
}

void TestPasswordGenerator::similarCharactersAreLeftOut()
{
    const QString similar = PasswordGenerator::similarCharacters();
    QCOMPARE(similar, QStringLiteral("0Oo1lI"));
    const QStringList chosen = PasswordGenerator::chosenSets({true, true, true, true, true});
    QCOMPARE(chosen, QStringList({QStringLiteral("abcdefghijkmnpqrstuvwxyz"), QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ"),
                                  QStringLiteral("23456789"), PasswordGenerator::symbolSet()}));
    // Off, every set is whole.
    QCOMPARE(PasswordGenerator::chosenSets({}), QStringList({PasswordGenerator::lowerSet(), PasswordGenerator::upperSet(),
                                                             PasswordGenerator::digitSet(), PasswordGenerator::symbolSet()}));
    QCOMPARE(PasswordGenerator::chosenSets({false, true, false, false, true}),
             QStringList({QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ")}));

    QRandomGenerator random(5u);
    for (int n = 0; n < 500; ++n) {
        const QString password = PasswordGenerator::generate({true, true, true, false, true}, 64, random);
        QCOMPARE(password.size(), 64);
        for (QChar c : password)
            QVERIFY2(!similar.contains(c), qPrintable(password));
    }
}

void TestPasswordGenerator::grouped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("shorter than a group") << QStringLiteral("ab") << QStringLiteral("ab");
    QTest::newRow("whole groups, no trailing space") << QStringLiteral("abcdefgh") << QStringLiteral("abcd efgh");
    QTest::newRow("a short last group") << QStringLiteral("abcdefghi!") << QStringLiteral("abcd efgh i!");
}

void TestPasswordGenerator::grouped()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PasswordGenerator::grouped(text, 4), expected);
}

QTEST_GUILESS_MAIN(TestPasswordGenerator)
#include "tst_passwordgenerator.moc"
