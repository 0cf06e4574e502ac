// The password page's "Фраза" mode driven through its widgets, with the
// program's own word lists and generator.
#include "PassphraseGenerator.h"
#include "PasswordPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

namespace {

struct PhrasePageUi
{
    explicit PhrasePageUi(PasswordPage &page)
        : passwordMode(page.findChild<QPushButton *>(QStringLiteral("passwordModeButton"))),
          phraseMode(page.findChild<QPushButton *>(QStringLiteral("phraseModeButton"))),
          phraseControls(page.findChild<QWidget *>(QStringLiteral("phraseControls"))),
          words(page.findChild<QSpinBox *>(QStringLiteral("wordsSpin"))),
          separator(page.findChild<QComboBox *>(QStringLiteral("separatorBox"))),
          list(page.findChild<QComboBox *>(QStringLiteral("wordListBox"))),
          capitals(page.findChild<QCheckBox *>(QStringLiteral("capitalsCheck"))),
          digit(page.findChild<QCheckBox *>(QStringLiteral("digitCheck"))),
          length(page.findChild<QSpinBox *>(QStringLiteral("lengthSpin"))),
          symbols(page.findChild<QCheckBox *>(QStringLiteral("symbolsCheck"))),
          similar(page.findChild<QCheckBox *>(QStringLiteral("similarCheck"))),
          generate(page.findChild<QPushButton *>(QStringLiteral("primaryButton"))),
          field(page.findChild<QLineEdit *>(QStringLiteral("hashResult"))),
          copy(page.findChild<QPushButton *>(QStringLiteral("secondaryButton"))),
          whole(page.findChild<QLabel *>(QStringLiteral("wholePassword"))),
          strength(page.findChild<QLabel *>(QStringLiteral("strengthLabel"))),
          bar(page.findChild<QProgressBar *>(QStringLiteral("strengthBar")))
    {
    }

    bool complete() const
    {
        return passwordMode && phraseMode && phraseControls && words && separator && list && capitals && digit
            && length && symbols && similar && generate && field && copy && whole && strength && bar;
    }

    // The controls of "Пароль" mode, which "Фраза" hides.
    QList<QWidget *> passwordControls() const { return {length, symbols, similar}; }

    QPushButton *passwordMode;
    QPushButton *phraseMode;
    QWidget *phraseControls;
    QSpinBox *words;
    QComboBox *separator;
    QComboBox *list;
    QCheckBox *capitals;
    QCheckBox *digit;
    QSpinBox *length;
    QCheckBox *symbols;
    QCheckBox *similar;
    QPushButton *generate;
    QLineEdit *field;
    QPushButton *copy;
    QLabel *whole;
    QLabel *strength;
    QProgressBar *bar;
};

// The word a phrase part was made from: without a digit, in lower case.
QString baseWord(QString part)
{
    if (!part.isEmpty() && part.back().isDigit())
        part.chop(1);
    return part.toLower();
}

// Shows the page as wide as a window of 820 px leaves it beside the navigation.
bool showAtWindowWidth(QWidget &page)
{
    page.resize(600, 580);
    page.show();
    return QTest::qWaitForWindowExposed(&page);
}

// Presses Tab until `target` has the focus; false when it never comes.
bool tabTo(QWidget *target)
{
    for (int step = 0; step < 30; ++step) {
        if (QApplication::focusWidget() == target)
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

} // namespace

class TestPassphrasePage : public QObject
{
    Q_OBJECT

private slots:
    void switchAndDefaults();
    void optionsShapeThePhrase_data();
    void optionsShapeThePhrase();
    void strengthFollowsTheOptions_data();
    void strengthFollowsTheOptions();
    void copyTakesThePhrase();
    void switchingBackKeepsBothModes();
    void keyboardOnly();
    void longPhraseWrapsWithinThePage();
};

void TestPassphrasePage::switchAndDefaults()
{
    PasswordPage page;
    PhrasePageUi ui(page);
    QVERIFY(ui.complete());
    QVERIFY(showAtWindowWidth(page));

    QCOMPARE(ui.passwordMode->text(), QStringLiteral("Пароль"));
    QCOMPARE(ui.phraseMode->text(), QStringLiteral("Фраза"));
    QVERIFY(ui.passwordMode->isChecked() && !ui.phraseMode->isChecked());
    QCOMPARE(ui.passwordMode->property("role").toString(), QStringLiteral("secondary"));
    // Above the page's rows.
    QVERIFY(ui.phraseMode->geometry().bottom() < ui.length->y());
    QVERIFY(!ui.phraseControls->isVisible());

    QTest::mouseClick(ui.generate, Qt::LeftButton);
    QCOMPARE(ui.field->text().size(), 16);
    QTest::mouseClick(ui.phraseMode, Qt::LeftButton);
    QVERIFY(ui.phraseMode->isChecked() && !ui.passwordMode->isChecked());
    QVERIFY(ui.phraseControls->isVisible());
    for (QWidget *control : ui.passwordControls())
        QVERIFY2(!control->isVisible(), qPrintable(control->objectName()));
    // The password of the other mode is gone, and cannot be copied as a phrase.
    QCOMPARE(ui.field->text(), QString());
    QVERIFY(!ui.copy->isEnabled());
    QVERIFY(!ui.whole->isVisible());
    QCOMPARE(ui.field->placeholderText(), QStringLiteral("Сгенерированная фраза"));

    QCOMPARE(ui.words->minimum(), 3);
    QCOMPARE(ui.words->maximum(), 12);
    QCOMPARE(ui.words->value(), 5);
    QStringList separators;
    for (int i = 0; i < ui.separator->count(); ++i)
        separators << ui.separator->itemData(i).toString();
    QCOMPARE(separators, QStringList({QStringLiteral("-"), QStringLiteral(" "), QStringLiteral("."), QStringLiteral("_")}));
    QCOMPARE(ui.list->count(), 2);
    QCOMPARE(ui.list->itemText(0), QStringLiteral("Русские слова"));
    QCOMPARE(ui.list->itemText(1), QStringLiteral("English words"));
    QCOMPARE(ui.list->currentIndex(), 0);
    QVERIFY(!ui.capitals->isChecked() && !ui.digit->isChecked());
    QCOMPARE(ui.strength->text(), QStringLiteral("55 бит — средний"));
    QVERIFY2(page.minimumSizeHint().width() <= 600, qPrintable(QString::number(page.minimumSizeHint().width())));
}

void TestPassphrasePage::optionsShapeThePhrase_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("separator"); // index: -, space, ., _
    QTest::addColumn<int>("list"); // index: Russian, English
    QTest::addColumn<bool>("capitals");
    QTest::addColumn<bool>("digit");

    QTest::newRow("defaults: 5 Russian words, hyphens") << 5 << 0 << 0 << false << false;
    QTest::newRow("3 Russian words, spaces") << 3 << 1 << 0 << false << false;
    QTest::newRow("12 English words, dots") << 12 << 2 << 1 << false << false;
    QTest::newRow("Russian capitals, underscores") << 6 << 3 << 0 << true << false;
    QTest::newRow("English digit") << 4 << 0 << 1 << false << true;
    QTest::newRow("Russian capitals and digit, spaces") << 5 << 1 << 0 << true << true;
}

void TestPassphrasePage::optionsShapeThePhrase()
{
    QFETCH(int, words);
    QFETCH(int, separator);
    QFETCH(int, list);
    QFETCH(bool, capitals);
    QFETCH(bool, digit);

    PasswordPage page;
    PhrasePageUi ui(page);
    QVERIFY(ui.complete());
    QTest::mouseClick(ui.phraseMode, Qt::LeftButton);
    ui.words->setValue(words);
    ui.separator->setCurrentIndex(separator);
    ui.list->setCurrentIndex(list);
    ui.capitals->setChecked(capitals);
    ui.digit->setChecked(digit);

    const QString sep = ui.separator->currentData().toString();
    const QStringList &known = PassphraseGenerator::words(list == 0 ? PassphraseGenerator::WordList::Russian
                                                                    : PassphraseGenerator::WordList::English);
    const QSet<QString> knownSet(known.begin(), known.end());
    const QRegularExpression aDigit(QStringLiteral("\\d"));
    QSet<QString> phrases;
    for (int run = 0; run < 50; ++run) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        const QString phrase = ui.field->text();
        phrases << phrase;
        const QStringList parts = phrase.split(sep);
        QCOMPARE(parts.size(), words);
        QCOMPARE(phrase.count(aDigit), digit ? 1 : 0);
        for (const QString &part : parts) {
            QVERIFY2(knownSet.contains(baseWord(part)), qPrintable(phrase));
            QCOMPARE(part.at(0).isUpper(), capitals);
        }
        QVERIFY(ui.copy->isEnabled());
    }
    // New words at each click.
    QVERIFY(phrases.size() > 45);
}

void TestPassphrasePage::strengthFollowsTheOptions_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("capitals");
    QTest::addColumn<bool>("digit");
    QTest::addColumn<QString>("expected");

    QTest::newRow("3 of 2048: 33") << 3 << 0 << false << false << QStringLiteral("33 бита — слабый");
    QTest::newRow("capitals add nothing") << 5 << 0 << true << false << QStringLiteral("55 бит — средний");
    QTest::newRow("5 of 2048 and a digit: 55 + log2 50") << 5 << 0 << false << true << QStringLiteral("60 бит — средний");
    QTest::newRow("5 of 7776: 64.6") << 5 << 1 << false << false << QStringLiteral("64 бита — средний");
    QTest::newRow("8 of 7776 and a digit: 103.4 + log2 80") << 8 << 1 << false << true
                                                            << QStringLiteral("109 бит — очень надёжный");
    QTest::newRow("12 of 2048: 132, the bar full") << 12 << 0 << false << false
                                                   << QStringLiteral("132 бита — очень надёжный");
}

void TestPassphrasePage::strengthFollowsTheOptions()
{
    QFETCH(int, words);
    QFETCH(int, list);
    QFETCH(bool, capitals);
    QFETCH(bool, digit);
    QFETCH(QString, expected);

    PasswordPage page;
    PhrasePageUi ui(page);
    QVERIFY(ui.complete());
    QCOMPARE(ui.strength->text(), QStringLiteral("102 бита — очень надёжный"));
    QTest::mouseClick(ui.phraseMode, Qt::LeftButton);
    ui.words->setValue(words);
    ui.list->setCurrentIndex(list);
    ui.capitals->setChecked(capitals);
    ui.digit->setChecked(digit);
    // Neither the separator nor a generation changes what the phrase is worth.
    ui.separator->setCurrentIndex(3);
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    QCOMPARE(ui.strength->text(), expected);
    const int bits = expected.section(QLatin1Char(' '), 0, 0).toInt();
    QCOMPARE(ui.bar->value(), std::min(bits, ui.bar->maximum()));
    QVERIFY2(ui.strength->toolTip().contains(QStringLiteral("слов")), qPrintable(ui.strength->toolTip()));
}

void TestPassphrasePage::copyTakesThePhrase()
{
    PasswordPage page;
    PhrasePageUi ui(page);
    auto *copied = page.findChild<QLabel *>(QStringLiteral("copiedLabel"));
    QVERIFY(ui.complete() && copied);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(ui.phraseMode, Qt::LeftButton);
    ui.separator->setCurrentIndex(1);
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    const QString phrase = ui.field->text();
    QCOMPARE(phrase.split(QLatin1Char(' ')).size(), 5);

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("stale clipboard text"), QClipboard::Clipboard);
    QTest::mouseClick(ui.copy, Qt::LeftButton);
    QCOMPARE(clipboard->text(QClipboard::Clipboard), phrase);
    QVERIFY(copied->isVisible());
    // The whole phrase stands below the field, as it was generated.
    QVERIFY(ui.whole->isVisible());
    QCOMPARE(ui.whole->text().remove(QChar(0x200B)), phrase);
}

void TestPassphrasePage::switchingBackKeepsBothModes()
{
    PasswordPage page;
    PhrasePageUi ui(page);
    QVERIFY(ui.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ui.length->setValue(20);
    ui.symbols->setChecked(false);
    const QString passwordStrength = ui.strength->text();

    QTest::mouseClick(ui.phraseMode, Qt::LeftButton);
    ui.words->setValue(7);
    ui.list->setCurrentIndex(1);
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    QCOMPARE(ui.field->text().split(QLatin1Char('-')).size(), 7);

    QTest::mouseClick(ui.passwordMode, Qt::LeftButton);
    for (QWidget *control : ui.passwordControls())
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    QVERIFY(!ui.phraseControls->isVisible());
    QCOMPARE(ui.length->value(), 20);
    QVERIFY(!ui.symbols->isChecked());
    QCOMPARE(ui.strength->text(), passwordStrength);
    QCOMPARE(ui.field->text(), QString());
    QCOMPARE(ui.field->placeholderText(), QStringLiteral("Сгенерированный пароль"));
    QVERIFY(!ui.copy->isEnabled());
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    const QString password = ui.field->text();
    QCOMPARE(password.size(), 20);
    QVERIFY2(std::all_of(password.begin(), password.end(), [](QChar c) { return c.isLetterOrNumber(); }),
             qPrintable(password));

    // The phrase settings wait for the next switch.
    QTest::mouseClick(ui.phraseMode, Qt::LeftButton);
    QCOMPARE(ui.words->value(), 7);
    QCOMPARE(ui.list->currentIndex(), 1);
}

// The switch and every phrase option are reached and set with the keyboard alone.
void TestPassphrasePage::keyboardOnly()
{
    PasswordPage page;
    PhrasePageUi ui(page);
    QVERIFY(ui.complete());
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    ui.passwordMode->setFocus();

    // Within the switch the arrows move, as between radio buttons.
    QTest::keyClick(ui.passwordMode, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), ui.phraseMode);
    QVERIFY(ui.phraseMode->isChecked());
    QVERIFY(tabTo(ui.words));
    ui.words->selectAll();
    QTest::keyClicks(ui.words, QStringLiteral("4"));
    QVERIFY(tabTo(ui.list));
    QTest::keyClick(ui.list, Qt::Key_Down);
    QCOMPARE(ui.list->currentText(), QStringLiteral("English words"));
    QVERIFY(tabTo(ui.separator));
    QTest::keyClick(ui.separator, Qt::Key_Down);
    QCOMPARE(ui.separator->currentData().toString(), QStringLiteral(" "));
    QVERIFY(tabTo(ui.capitals));
    QTest::keyClick(ui.capitals, Qt::Key_Space);
    QVERIFY(tabTo(ui.digit));
    QTest::keyClick(ui.digit, Qt::Key_Space);
    QVERIFY(tabTo(ui.generate));
    QTest::keyClick(ui.generate, Qt::Key_Space);

    const QString phrase = ui.field->text();
    const QStringList parts = phrase.split(QLatin1Char(' '));
    QCOMPARE(parts.size(), 4);
    QCOMPARE(phrase.count(QRegularExpression(QStringLiteral("\\d"))), 1);
    const QStringList &english = PassphraseGenerator::words(PassphraseGenerator::WordList::English);
    for (const QString &part : parts) {
        QVERIFY2(part.at(0).isUpper(), qPrintable(phrase));
        QVERIFY2(english.contains(baseWord(part)), qPrintable(phrase));
    }
    QVERIFY(tabTo(ui.copy));
    QTest::keyClick(ui.copy, Qt::Key_Space);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), phrase);

    // And back: Shift+Tab to the switch, Left to "Пароль".
    for (int step = 0; step < 30 && QApplication::focusWidget() != ui.phraseMode; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui.phraseMode);
    QTest::keyClick(ui.phraseMode, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), ui.passwordMode);
    QVERIFY(ui.passwordMode->isChecked());
    QVERIFY(ui.length->isVisible() && !ui.phraseControls->isVisible());
}

// Twelve long words joined by underscores have no space to break at; the
// whole phrase below the field still wraps within the page.
void TestPassphrasePage::longPhraseWrapsWithinThePage()
{
    PasswordPage page;
    PhrasePageUi ui(page);
    QVERIFY(ui.complete());
    QVERIFY(showAtWindowWidth(page));
    QTest::mouseClick(ui.phraseMode, Qt::LeftButton);
    ui.words->setValue(12);
    ui.list->setCurrentIndex(1);
    ui.separator->setCurrentIndex(3);
    ui.capitals->setChecked(true);
    ui.digit->setChecked(true);
    for (int run = 0; run < 10; ++run) {
        QTest::mouseClick(ui.generate, Qt::LeftButton);
        QCOMPARE(ui.whole->text().remove(QChar(0x200B)), ui.field->text());
    }
    QVERIFY(ui.field->text().size() > 60);
    QCOMPARE(page.width(), 600);
    QTRY_VERIFY(ui.whole->geometry().right() <= page.width());
    QTRY_VERIFY(ui.whole->height() >= ui.whole->heightForWidth(ui.whole->width()));
    QVERIFY(ui.whole->height() >= 2 * ui.whole->fontMetrics().height());
}

QTEST_MAIN(TestPassphrasePage)
#include "tst_passphrasepage.moc"
