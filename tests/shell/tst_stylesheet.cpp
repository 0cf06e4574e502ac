// The window's style sheet: its first 24 rules as they always were, and the
// controls that the rules after them make visible.
#include "MainWindow.h"
#include "PageKit.h"
#include "StyleSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

namespace {

struct Rule
{
    QString selector;
    QString declarations;
};

QString simplified(QString text)
{
    return text.simplified();
}

// Splits a sheet into rules; the sheet has no comments or nested braces.
QList<Rule> rules(const QString &sheet)
{
    QList<Rule> list;
    for (const QString &chunk : sheet.split(QLatin1Char('}'), Qt::SkipEmptyParts)) {
        const int open = chunk.indexOf(QLatin1Char('{'));
        if (open < 0)
            continue;
        list.append({simplified(chunk.left(open)), simplified(chunk.mid(open + 1))});
    }
    return list;
}

int countColour(const QImage &image, const QRect &area, QColor colour, int tolerance = 10)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
                && qAbs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// A styled window holding the controls under test, shown and active so that
// keyboard focus is drawn.
struct ControlsWindow
{
    MainWindow window;
    QCheckBox *check = nullptr;
    QSpinBox *spin = nullptr;
    QPushButton *primary = nullptr;
    QPushButton *secondary = nullptr;
    QPushButton *nav = nullptr;

    ControlsWindow()
    {
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        check = new QCheckBox(QStringLiteral("Символы"), holder);
        spin = new QSpinBox(holder);
        spin->setRange(8, 64);
        spin->setValue(16);
        spin->setFixedWidth(90);
        primary = new QPushButton(QStringLiteral("Сгенерировать"), holder);
        primary->setObjectName(QStringLiteral("primaryButton"));
        secondary = new QPushButton(QStringLiteral("Копировать"), holder);
        secondary->setObjectName(QStringLiteral("secondaryButton"));
        nav = new QPushButton(QStringLiteral("Ping"), holder);
        nav->setObjectName(QStringLiteral("navButton"));
        for (QWidget *w : {static_cast<QWidget *>(check), static_cast<QWidget *>(spin),
                           static_cast<QWidget *>(primary), static_cast<QWidget *>(secondary),
                           static_cast<QWidget *>(nav)})
            row->addWidget(w);
        window.insertNavItem(holder);
    }
};

} // namespace

class TestStyleSheet : public QObject
{
    Q_OBJECT

private slots:
    void firstRulesAreTheOriginal24();
    void uncheckedBoxShowsItsBox();
    void spinBoxShowsArrows();
    void focusIsVisibleAndKeepsTheSize_data();
    void focusIsVisibleAndKeepsTheSize();
    void addedControlsLookLikeTheirKind_data();
    void addedControlsLookLikeTheirKind();
    void hintsAndCorrections();
};

void TestStyleSheet::firstRulesAreTheOriginal24()
{
    const QList<Rule> expected = {
        {"QMainWindow", "background-color: #f5f6f8;"},
        {"#navPanel", "background-color: #2b2f3a;"},
        {"#navPanel QScrollArea", "border: none; background: transparent;"},
        {"#navPanel QScrollArea > QWidget > QWidget", "background: transparent;"},
        {"#navGroup", "color: #8b93a5; font-size: 9.5pt; font-weight: 600; padding: 12px 12px 4px 12px;"},
        {"#navButton", "color: #dfe3ea; background-color: transparent; border: none; border-radius: 6px;"
                       " padding: 8px 14px 8px 20px; font-size: 11pt; text-align: left;"},
        {"#navButton:hover", "background-color: #3a4150;"},
        {"#navButton:checked", "background-color: #4b8cf8; color: #ffffff;"},
        {"#navPanel QScrollBar:vertical", "background: transparent; width: 8px; margin: 2px;"},
        {"#navPanel QScrollBar::handle:vertical", "background: #3a4150; border-radius: 4px; min-height: 30px;"},
        {"#navPanel QScrollBar::add-line:vertical, #navPanel QScrollBar::sub-line:vertical", "height: 0;"},
        {"#pageTitle", "font-size: 19pt; font-weight: 600; color: #1f232b;"},
        {"#description", "font-size: 11pt; color: #6a717d;"},
        {"#input, #addressEdit", "font-size: 12pt; padding: 8px 12px; border: 1px solid #c9cfd8;"
                                 " border-radius: 6px; background-color: #ffffff; color: #1f232b;"},
        {"#input:focus, #addressEdit:focus", "border-color: #4b8cf8;"},
        {"#output, #infoText, #hashResult",
         "font-family: 'Ubuntu Mono', 'DejaVu Sans Mono', 'Courier New', monospace; font-size: 10.5pt;"
         " color: #1f232b; background-color: #ffffff; border: 1px solid #c9cfd8; border-radius: 6px; padding: 6px;"},
        {"#primaryButton", "font-size: 12pt; font-weight: 600; color: #ffffff; background-color: #4b8cf8;"
                           " border: none; border-radius: 6px; padding: 9px 26px;"},
        {"#primaryButton:hover", "background-color: #3d7ae0;"},
        {"#primaryButton:disabled", "background-color: #9db9e8;"},
        {"#secondaryButton", "font-size: 11pt; color: #1f232b; background-color: #ffffff;"
                             " border: 1px solid #c9cfd8; border-radius: 6px; padding: 8px 18px;"},
        {"#secondaryButton:hover", "background-color: #eef1f5;"},
        {"#resultLabel", "font-size: 11pt; color: #3c4043;"},
        {"QSpinBox, QComboBox, QCheckBox", "font-size: 11pt; color: #1f232b; background-color: #ffffff;"
                                           " border: 1px solid #c9cfd8; border-radius: 6px; padding: 4px 8px;"},
        {"QCheckBox", "border: none; background: transparent; padding: 2px;"},
    };
    const QList<Rule> actual = rules(applicationStyleSheet());
    QVERIFY2(actual.size() > expected.size(), "the added rules come after the 24");
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual[i].selector, simplified(expected[i].selector));
        QCOMPARE(actual[i].declarations, simplified(expected[i].declarations));
    }
    // The window carries the whole sheet, the original rules in front.
    MainWindow window;
    QCOMPARE(window.styleSheet(), applicationStyleSheet());
}

void TestStyleSheet::uncheckedBoxShowsItsBox()
{
    ControlsWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    w.check->setChecked(false);
    const QImage unticked = w.check->grab().toImage();
    // The box sits left of the text: its border and white ground must show.
    const QRect box(0, 0, 24, unticked.height());
    QVERIFY2(countColour(unticked, box, QColor("#c9cfd8")) >= 20, "no box border around an unticked box");
    QVERIFY(countColour(unticked, box, QColor("#ffffff"), 2) >= 50);

    w.check->setChecked(true);
    const QImage ticked = w.check->grab().toImage();
    QVERIFY2(countColour(ticked, box, QColor("#4b8cf8")) >= 50, "a ticked box is filled with the accent");
    QVERIFY2(countColour(ticked, box, QColor("#ffffff"), 40) >= 5, "a ticked box shows its check mark");
}

void TestStyleSheet::spinBoxShowsArrows()
{
    ControlsWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    for (int value : {16, 8, 64}) {
        w.spin->setValue(value);
        const QImage image = w.spin->grab().toImage();
        const int h = image.height();
        const QRect up(image.width() - 24, 0, 24, h / 2);
        const QRect down(image.width() - 24, h / 2, 24, h - h / 2);
        // An arrow that cannot be used is drawn grey, never left out.
        const QColor upColour(value == 64 ? "#b8bec8" : "#4a505c");
        const QColor downColour(value == 8 ? "#b8bec8" : "#4a505c");
        QVERIFY2(countColour(image, up, upColour, 12) >= 6, qPrintable(QStringLiteral("up arrow at %1").arg(value)));
        QVERIFY2(countColour(image, down, downColour, 12) >= 6, qPrintable(QStringLiteral("down arrow at %1").arg(value)));
    }
    // The number is not hidden under the arrows.
    auto *field = w.spin->findChild<QLineEdit *>();
    QVERIFY(field);
    QVERIFY(field->geometry().right() < w.spin->width() - 20);
}

void TestStyleSheet::focusIsVisibleAndKeepsTheSize_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("primary button") << QStringLiteral("primary");
    QTest::newRow("secondary button") << QStringLiteral("secondary");
    QTest::newRow("navigation button") << QStringLiteral("nav");
    QTest::newRow("check box") << QStringLiteral("check");
    QTest::newRow("spin box") << QStringLiteral("spin");
}

void TestStyleSheet::focusIsVisibleAndKeepsTheSize()
{
    QFETCH(QString, control);
    ControlsWindow w;
    const QHash<QString, QWidget *> controls = {
        {QStringLiteral("primary"), w.primary}, {QStringLiteral("secondary"), w.secondary},
        {QStringLiteral("nav"), w.nav}, {QStringLiteral("check"), w.check}, {QStringLiteral("spin"), w.spin}};
    QWidget *widget = controls.value(control);
    w.window.show();
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));

    w.window.setFocus();
    QTRY_VERIFY(!widget->hasFocus());
    const QSize sizeWithout = widget->sizeHint();
    const QImage without = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    const QImage with = widget->grab().toImage();

    QVERIFY2(with != without, "keyboard focus leaves no mark");
    QCOMPARE(widget->sizeHint(), sizeWithout);
}

void TestStyleSheet::addedControlsLookLikeTheirKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("secondary button") << QStringLiteral("button");
    QTest::newRow("input field") << QStringLiteral("input");
}

// A control made by the page kit is drawn as the designed one of its kind,
// pixel for pixel, and both look different when they cannot be used.
void TestStyleSheet::addedControlsLookLikeTheirKind()
{
    QFETCH(QString, kind);
    MainWindow window;
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    QWidget *designed = nullptr;
    QWidget *added = nullptr;
    if (kind == QLatin1String("button")) {
        auto *button = new QPushButton(QStringLiteral("Копировать"), holder);
        button->setObjectName(QStringLiteral("secondaryButton"));
        designed = button;
        added = pagekit::secondaryButton(QStringLiteral("Копировать"), QStringLiteral("Копировать"), holder);
    } else {
        auto *field = new QLineEdit(QStringLiteral("0123abcd"), holder);
        field->setObjectName(QStringLiteral("input"));
        designed = field;
        auto *addedField = pagekit::inputField(QStringLiteral("Ожидаемое"), holder);
        addedField->setText(QStringLiteral("0123abcd"));
        added = addedField;
    }
    for (QWidget *w : {designed, added}) {
        w->setFixedSize(designed->sizeHint());
        column->addWidget(w);
    }
    window.insertNavItem(holder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(added->sizeHint(), designed->sizeHint());
    const QImage designedEnabled = designed->grab().toImage();
    QCOMPARE(added->grab().toImage(), designedEnabled);
    for (QWidget *w : {designed, added}) {
        w->setEnabled(false);
        const QImage disabled = w->grab().toImage();
        QVERIFY2(countColour(disabled, disabled.rect(), QColor("#eef1f5"), 2) > disabled.width() * disabled.height() / 2,
                 qPrintable(w->objectName() + QStringLiteral(" is not greyed when disabled")));
    }
    QCOMPARE(added->grab().toImage(), designed->grab().toImage());
}

void TestStyleSheet::hintsAndCorrections()
{
    MainWindow window;
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    auto *spin = new RangeSpinBox(holder);
    spin->setRange(8, 64);
    QLabel *hint = rangeHint(spin, holder);
    row->addWidget(spin);
    row->addWidget(hint);
    window.insertNavItem(holder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(hint->font().pointSizeF(), 9.5);
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor("#6a717d"));

    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("99"));
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(hint->text(), QStringLiteral("от 8 до 64: 99 исправлено на 64"));
    // A correction stands out from the plain range.
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor("#b3541e"));
}

QTEST_MAIN(TestStyleSheet)
#include "tst_stylesheet.moc"
