// Builds the main window exactly as the application does and saves one
// picture per page: <dir>/NN-<title>.png
#include "MainWindow.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// The controls the style sheet draws itself, on the password page: an unticked
// box, the length spin box, and a keyboard focus on a box and on a button.
bool saveControlPictures(MainWindow &window, QStackedWidget &stack, QButtonGroup &group,
                         const QString &outDir)
{
    auto *symbols = window.findChild<QCheckBox *>(QStringLiteral("symbolsCheck"));
    if (!symbols)
        return true;
    QWidget *page = symbols->parentWidget();
    group.button(stack.indexOf(page))->click();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    symbols->setChecked(false);
    symbols->setFocus(Qt::TabFocusReason);
    QTest::qWait(100);
    if (!window.grab().save(outDir + QStringLiteral("/controls-checkbox-focus.png")))
        return false;
    const auto buttons = page->findChildren<QPushButton *>(QStringLiteral("primaryButton"));
    if (buttons.isEmpty())
        return true;
    buttons.first()->setFocus(Qt::TabFocusReason);
    QTest::qWait(100);
    return window.grab().save(outDir + QStringLiteral("/controls-button-focus.png"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outDir);

    MainWindow window;
    populateMainWindow(window);
    window.show();
    QTest::qWait(300);

    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();
    if (!stack || !group)
        return 1;
    // A picture of the empty navigation is still worth having before any page exists.
    if (stack->count() == 0)
        return window.grab().save(outDir + QStringLiteral("/00-window.png")) ? 0 : 1;
    for (int i = 0; i < stack->count(); ++i) {
        group->button(i)->click();
        QTest::qWait(1200); // let timers of the monitor pages tick once
        const QString name = QStringLiteral("%1/%2.png").arg(outDir).arg(i + 1, 2, 10, QLatin1Char('0'));
        if (!window.grab().save(name))
            return 1;
    }
    return saveControlPictures(window, *stack, *group, outDir) ? 0 : 1;
}
