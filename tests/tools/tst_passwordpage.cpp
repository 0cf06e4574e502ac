// The password page driven through its widgets, with the process-wide generator.
#include "ChiSquare.h"
#include "PasswordPage.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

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
    void typedLengthIsCorrectedVisibly_data();
    void typedLengthIsCorrectedVisibly();
    void charactersAreDrawnUniformly();
    void strengthFollowsTheSettings_data();
    void strengthFollowsTheSettings();
    void similarCharactersOption();
    void copyIsConfirmedBriefly();
    void wholePasswordIsShown();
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
        // Some character of every chosen set is always there.
        for (int bit = 0; bit < 4; ++bit)
            if (mask & (1 << bit))
                QVERIFY2(std::any_of(password.begin(), password.end(),
                                     [&](QChar c) { return sets[bit].contains(c); }),
                         qPrintable(password));
    }
}

void TestPasswordPage::copy_data()
{
    QTest::addColumn<bool>("passwordFirst"); // a password is generated before the row's own generation
    QTest::addColumn<bool>("chooseNoSet");
    QTest::addColumn<bool>("generate");
    QTest::addColumn<bool>("copyable");

    // Only a password reaches the clipboard: not the empty field, not the
    // message about the sets, not a password the message has replaced.
    QTest::newRow("before any generation: nothing to copy") << false << false << false << false;
    QTest::newRow("after a generation: the password") << false << false << true << true;
    QTest::newRow("no set chosen: the message is not copied") << false << true << true << false;
    QTest::newRow("a password, then no set chosen: the message is not copied") << true << true << true << false;
}

void TestPasswordPage::copy()
{
    QFETCH(bool, passwordFirst);
    QFETCH(bool, chooseNoSet);
    QFETCH(bool, generate);
    QFETCH(bool, copyable);

    PasswordPage page;
    PasswordPageUi ui(page);
    auto *copied = page.findChild<QLabel *>(QStringLiteral("copiedLabel"));
    QVERIFY(ui.complete() && copied);
    if (passwordFirst) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        QVERIFY(ui.copy->isEnabled());
    }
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
    QCOMPARE(ui.copy->isEnabled(), copyable);

    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString stale = QStringLiteral("stale clipboard text");
    clipboard->setText(stale, QClipboard::Clipboard);
    QTest::mouseClick(ui.copy, Qt::LeftButton);
    QCOMPARE(clipboard->text(QClipboard::Clipboard), copyable ? shown : stale);
    QCOMPARE(!copied->isHidden(), copyable);
    QCOMPARE(ui.password->text(), shown);
}

void TestPasswordPage::typedLengthIsCorrectedVisibly_data()
{
    QTest::addColumn<QString>("keys"); // typed over the length
    QTest::addColumn<QString>("finish"); // how the entry ends: "tab", "enter" or "generate"
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("hint");

    const QString range = QStringLiteral("от 8 до 64");
    QTest::newRow("in range, Tab: no correction") << QStringLiteral("20") << QStringLiteral("tab") << 20 << range;
    QTest::newRow("99, Tab: corrected to 64")
        << QStringLiteral("99") << QStringLiteral("tab") << 64 << QStringLiteral("от 8 до 64: 99 исправлено на 64");
    QTest::newRow("3, Enter: corrected to 8")
        << QStringLiteral("3") << QStringLiteral("enter") << 8 << QStringLiteral("от 8 до 64: 3 исправлено на 8");
    QTest::newRow("640, straight to Сгенерировать: corrected to 64")
        << QStringLiteral("640") << QStringLiteral("generate") << 64
        << QStringLiteral("от 8 до 64: 640 исправлено на 64");
    QTest::newRow("0, straight to Сгенерировать: corrected to 8")
        << QStringLiteral("0") << QStringLiteral("generate") << 8 << QStringLiteral("от 8 до 64: 0 исправлено на 8");
}

void TestPasswordPage::typedLengthIsCorrectedVisibly()
{
    QFETCH(QString, keys);
    QFETCH(QString, finish);
    QFETCH(int, length);
    QFETCH(QString, hint);

    PasswordPage page;
    PasswordPageUi ui(page);
    auto *rangeHint = page.findChild<QLabel *>(QStringLiteral("rangeHint"));
    QVERIFY(ui.complete() && rangeHint);
    QCOMPARE(rangeHint->text(), QStringLiteral("от 8 до 64"));
    QCOMPARE(ui.length->toolTip(), QStringLiteral("от 8 до 64"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    ui.length->setFocus();
    ui.length->selectAll();
    QTest::keyClicks(ui.length, keys);
    if (finish == QLatin1String("tab"))
        QTest::keyClick(ui.length, Qt::Key_Tab);
    else if (finish == QLatin1String("enter"))
        QTest::keyClick(ui.length, Qt::Key_Return);
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    QCOMPARE(ui.length->value(), length);
    QCOMPARE(ui.password->text().size(), length);
    QCOMPARE(rangeHint->text(), hint);

    // Typing again takes the correction back to the plain range.
    ui.length->setFocus();
    ui.length->selectAll();
    QTest::keyClicks(ui.length, QStringLiteral("1"));
    QCOMPARE(rangeHint->text(), QStringLiteral("от 8 до 64"));
}

// The page's own generator: every position is a uniform draw from the 87
// pool characters, except one per set, a uniform draw from that set.
void TestPasswordPage::charactersAreDrawnUniformly()
{
    PasswordPage page;
    PasswordPageUi ui(page);
    QVERIFY(ui.complete());
    ui.length->setValue(64);

    const int passwords = 2000;
    QHash<QChar, int> counts;
    for (int n = 0; n < passwords; ++n) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        for (QChar c : ui.password->text())
            ++counts[c];
    }
    const QString pool = kLower + kUpper + kDigits + kSymbols;
    QList<double> observed;
    QList<double> expected;
    for (const QString &set : {kLower, kUpper, kDigits, kSymbols}) {
        for (QChar c : set) {
            observed << counts.value(c);
            expected << double(passwords) * (64 - 4) / pool.size() + double(passwords) / set.size();
        }
    }
    const double statistic = chiSquare(observed, expected);
    QVERIFY2(statistic < generousChiSquareBound(86), QByteArray::number(statistic).constData());
}

void TestPasswordPage::strengthFollowsTheSettings_data()
{
    QTest::addColumn<int>("mask"); // bit 0 a-z, bit 1 A-Z, bit 2 0-9, bit 3 symbols, bit 4 no similar
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    QTest::newRow("defaults") << 0xF << 16 << QStringLiteral("102 бита — очень надёжный");
    QTest::newRow("all sets, shortest") << 0xF << 8 << QStringLiteral("50 бит — средний");
    QTest::newRow("digits only, shortest: 8 log2 10") << 0x4 << 8 << QStringLiteral("26 бит — слабый");
    QTest::newRow("a-z only, 16: 16 log2 26") << 0x1 << 16 << QStringLiteral("75 бит — надёжный");
    QTest::newRow("digits without 0 and 1, 20: 20 log2 8") << 0x14 << 20 << QStringLiteral("60 бит — средний");
    QTest::newRow("no set chosen") << 0x0 << 16 << QStringLiteral("—");
}

void TestPasswordPage::strengthFollowsTheSettings()
{
    QFETCH(int, mask);
    QFETCH(int, length);
    QFETCH(QString, expected);

    PasswordPage page;
    PasswordPageUi ui(page);
    auto *similar = page.findChild<QCheckBox *>(QStringLiteral("similarCheck"));
    auto *strength = page.findChild<QLabel *>(QStringLiteral("strengthLabel"));
    auto *bar = page.findChild<QProgressBar *>(QStringLiteral("strengthBar"));
    QVERIFY(ui.complete() && similar && strength && bar);
    QCOMPARE(strength->text(), QStringLiteral("102 бита — очень надёжный"));

    const QList<QCheckBox *> boxes = {ui.lower, ui.upper, ui.digits, ui.symbols, similar};
    for (int bit = 0; bit < boxes.size(); ++bit)
        boxes[bit]->setChecked(mask & (1 << bit));
    ui.length->setValue(length);
    QCOMPARE(strength->text(), expected);
    const int bits = expected.section(QLatin1Char(' '), 0, 0).toInt();
    QCOMPARE(bar->value(), std::min(bits, bar->maximum()));
    // The strength describes the settings; generating changes nothing.
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    QCOMPARE(strength->text(), expected);
}

void TestPasswordPage::similarCharactersOption()
{
    PasswordPage page;
    PasswordPageUi ui(page);
    auto *similar = page.findChild<QCheckBox *>(QStringLiteral("similarCheck"));
    QVERIFY(ui.complete() && similar);
    QCOMPARE(similar->text(), QStringLiteral("Исключить похожие символы"));
    QVERIFY(!similar->isChecked());
    const QString excluded = QStringLiteral("0Oo1lI");
    for (QChar c : excluded)
        QVERIFY2(similar->toolTip().contains(c), qPrintable(similar->toolTip()));

    similar->setChecked(true);
    ui.length->setValue(64);
    for (int run = 0; run < 200; ++run) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        const QString password = ui.password->text();
        QCOMPARE(password.size(), 64);
        for (QChar c : password)
            QVERIFY2(!excluded.contains(c), qPrintable(password));
    }
}

void TestPasswordPage::copyIsConfirmedBriefly()
{
    PasswordPage page;
    PasswordPageUi ui(page);
    auto *copied = page.findChild<QLabel *>(QStringLiteral("copiedLabel"));
    QVERIFY(ui.complete() && copied);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!copied->isVisible());

    QTest::mouseClick(ui.generate, Qt::LeftButton);
    QTest::mouseClick(ui.copy, Qt::LeftButton);
    QCOMPARE(copied->text(), QStringLiteral("Скопировано"));
    QVERIFY(copied->isVisible());
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), ui.password->text());
    QTRY_VERIFY_WITH_TIMEOUT(!copied->isVisible(), 5000);
}

// At the window's size the field shows a long password only in part; the
// whole of it stands below, in groups that wrap within the page.
void TestPasswordPage::wholePasswordIsShown()
{
    PasswordPage page;
    PasswordPageUi ui(page);
    auto *whole = page.findChild<QLabel *>(QStringLiteral("wholePassword"));
    QVERIFY(ui.complete() && whole);
    // Beside the navigation, a window 820 px wide leaves the page about 600.
    QVERIFY2(page.minimumSizeHint().width() <= 600, qPrintable(QString::number(page.minimumSizeHint().width())));
    page.resize(600, 580);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!whole->isVisible());

    ui.length->setValue(64);
    // Symbols include "<" and "&": the label must not read them as markup.
    for (int run = 0; run < 20; ++run) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        QTRY_VERIFY(whole->isVisible());
        QCOMPARE(whole->text().remove(QLatin1Char(' ')), ui.password->text());
        QCOMPARE(whole->textFormat(), Qt::PlainText);
    }
    QTRY_VERIFY(whole->geometry().right() <= page.width());
    QTRY_VERIFY(whole->height() >= whole->heightForWidth(whole->width()));

    for (QCheckBox *box : {ui.lower, ui.upper, ui.digits, ui.symbols})
        box->setChecked(false);
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    QCOMPARE(ui.password->text(), kNoSet);
    QVERIFY(!whole->isVisible());
}

QTEST_MAIN(TestPasswordPage)
#include "tst_passwordpage.moc"
