// The password page driven through its widgets, with the process-wide generator.
#include "ChiSquare.h"
#include "PasswordPage.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kDigits = QStringLiteral("0123456789");
const QString kSymbols = QStringLiteral("!@#$%^&*()-_=+[]{};:,.<>?");
const QString kNoSet = QStringLiteral("Выберите хотя бы один набор символов.");

struct PasswordPageUi
{
    explicit PasswordPageUi(PasswordPage &page)
        : length(page.findChild<QSpinBox *>()),
          lower(page.findChild<QCheckBox *>(QStringLiteral("lowerCheck"))),
          upper(page.findChild<QCheckBox *>(QStringLiteral("upperCheck"))),
          digits(page.findChild<QCheckBox *>(QStringLiteral("digitsCheck"))),
          symbols(page.findChild<QCheckBox *>(QStringLiteral("symbolsCheck"))),
          generate(page.findChild<QPushButton *>(QStringLiteral("primaryButton"))),
          password(page.findChild<QLineEdit *>(QStringLiteral("hashResult"))),
          copy(page.findChild<QPushButton *>(QStringLiteral("secondaryButton")))
    {
    }

    bool complete() const { return length && lower && upper && digits && symbols && generate && password && copy; }

    QSpinBox *length;
    QCheckBox *lower;
    QCheckBox *upper;
    QCheckBox *digits;
    QCheckBox *symbols;
    QPushButton *generate;
    QLineEdit *password;
    QPushButton *copy;
};

} // namespace

class TestPasswordPage : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void lengthStaysWithinItsRange();
    void everyChoiceOfSets_data();
    void everyChoiceOfSets();
    void copy_data();
    void copy();
    void charactersAreDrawnUniformly();
};

void TestPasswordPage::defaults()
{
    PasswordPage page;
    PasswordPageUi ui(page);
    QVERIFY(ui.complete());

    QCOMPARE(ui.length->minimum(), 8);
    QCOMPARE(ui.length->maximum(), 64);
    QCOMPARE(ui.length->value(), 16);
    QCOMPARE(QStringList({ui.lower->text(), ui.upper->text(), ui.digits->text(), ui.symbols->text()}),
             QStringList({QStringLiteral("a-z"), QStringLiteral("A-Z"), QStringLiteral("0-9"), QStringLiteral("Символы")}));
    QVERIFY(ui.lower->isChecked() && ui.upper->isChecked() && ui.digits->isChecked() && ui.symbols->isChecked());
    QVERIFY(ui.password->isReadOnly());
    QCOMPARE(ui.password->placeholderText(), QStringLiteral("Сгенерированный пароль"));
    QCOMPARE(ui.password->text(), QString());
    QCOMPARE(ui.generate->text(), QStringLiteral("Сгенерировать"));
    QCOMPARE(ui.copy->text(), QStringLiteral("Копировать"));

    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(ui.password->x() < ui.copy->x());
    QVERIFY(ui.copy->x() < ui.generate->x());
}

void TestPasswordPage::lengthStaysWithinItsRange()
{
    PasswordPage page;
    PasswordPageUi ui(page);
    QVERIFY(ui.complete());
    ui.length->setValue(7);
    QCOMPARE(ui.length->value(), 8);
    ui.length->setValue(65);
    QCOMPARE(ui.length->value(), 64);
}

void TestPasswordPage::everyChoiceOfSets_data()
{
    QTest::addColumn<int>("mask"); // bit 0 a-z, bit 1 A-Z, bit 2 0-9, bit 3 symbols
    QTest::addColumn<int>("length");

    const char *names[] = {"a-z", "A-Z", "0-9", "symbols"};
    for (int mask = 1; mask < 16; ++mask) {
        QStringList chosen;
        for (int bit = 0; bit < 4; ++bit)
            if (mask & (1 << bit))
                chosen << QLatin1String(names[bit]);
        for (int length : {8, 64})
            QTest::addRow("%s, length %d", qPrintable(chosen.join(QStringLiteral(" + "))), length) << mask << length;
    }
}

void TestPasswordPage::everyChoiceOfSets()
{
    QFETCH(int, mask);
    QFETCH(int, length);

    PasswordPage page;
    PasswordPageUi ui(page);
    QVERIFY(ui.complete());
    const QList<QCheckBox *> boxes = {ui.lower, ui.upper, ui.digits, ui.symbols};
    const QStringList sets = {kLower, kUpper, kDigits, kSymbols};
    QString pool;
    for (int bit = 0; bit < 4; ++bit) {
        const bool chosen = mask & (1 << bit);
        boxes[bit]->setChecked(chosen);
        if (chosen)
            pool += sets[bit];
    }
    ui.length->setValue(length);

    for (int run = 0; run < 40; ++run) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        const QString password = ui.password->text();
        QCOMPARE(password.size(), length);
        for (QChar c : password)
            QVERIFY2(pool.contains(c), qPrintable(password));
        // The first character of every chosen set is always there.
        for (int bit = 0; bit < 4; ++bit)
            if (mask & (1 << bit))
                QVERIFY2(password.contains(sets[bit].front()), qPrintable(password));
    }
}

void TestPasswordPage::copy_data()
{
    QTest::addColumn<bool>("chooseNoSet");
    QTest::addColumn<bool>("generate");

    QTest::newRow("before any generation: empty text") << false << false;
    QTest::newRow("after a generation: the password") << false << true;
    QTest::newRow("no set chosen: the message itself") << true << true;
}

void TestPasswordPage::copy()
{
    QFETCH(bool, chooseNoSet);
    QFETCH(bool, generate);

    PasswordPage page;
    PasswordPageUi ui(page);
    QVERIFY(ui.complete());
    if (chooseNoSet)
        for (QCheckBox *box : {ui.lower, ui.upper, ui.digits, ui.symbols})
            box->setChecked(false);
    if (generate)
        QTest::mouseClick(ui.generate, Qt::LeftButton);

    const QString shown = ui.password->text();
    if (chooseNoSet)
        QCOMPARE(shown, kNoSet);
    else
        QCOMPARE(shown.size(), generate ? 16 : 0);

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("stale clipboard text"), QClipboard::Clipboard);
    QTest::mouseClick(ui.copy, Qt::LeftButton);
    QCOMPARE(clipboard->text(QClipboard::Clipboard), shown);
    QCOMPARE(ui.password->text(), shown);
}

// The page's own generator: apart from the four required characters, each of
// the 87 pool characters turns up equally often.
void TestPasswordPage::charactersAreDrawnUniformly()
{
    PasswordPage page;
    PasswordPageUi ui(page);
    QVERIFY(ui.complete());
    ui.length->setValue(64);

    const QString pool = kLower + kUpper + kDigits + kSymbols;
    const QString required = QStringLiteral("aA0!");
    const int passwords = 2000;
    QHash<QChar, int> counts;
    for (int n = 0; n < passwords; ++n) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        for (QChar c : ui.password->text())
            ++counts[c];
    }
    QList<double> observed;
    QList<double> expected;
    for (QChar c : pool) {
        observed << counts.value(c) - (required.contains(c) ? passwords : 0);
        expected << double(passwords) * (64 - 4) / pool.size();
    }
    const double statistic = chiSquare(observed, expected);
    QVERIFY2(statistic < generousChiSquareBound(86), QByteArray::number(statistic).constData());
}

QTEST_MAIN(TestPasswordPage)
#include "tst_passwordpage.moc"
