// Builds the main window exactly as the application does and saves one
// picture per page: <dir>/NN-<title>.png
#include "Base64Page.h"
#include "MainWindow.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

bool savePortListPicture(QWidget &window, QStackedWidget &stack, QButtonGroup &group, const QString &outDir);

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

// The states the added controls take: a corrected length, a large text held
// whole with its note, a long file name shortened in the status line.
bool saveStatePictures(MainWindow &window, QStackedWidget &stack, QButtonGroup &group, const QString &outDir)
{
    if (auto *length = window.findChild<QSpinBox *>(QStringLiteral("lengthSpin"))) {
        group.button(stack.indexOf(length->parentWidget()))->click();
        length->setFocus();
        length->selectAll();
        QTest::keyClicks(length, QStringLiteral("99"));
        QTest::keyClick(length, Qt::Key_Return);
        if (auto *generate = length->parentWidget()->findChild<QPushButton *>(QStringLiteral("primaryButton")))
            generate->click();
        QTest::qWait(100);
        if (!window.grab().save(outDir + QStringLiteral("/state-password-corrected.png")))
            return false;
    }
    auto *base64 = window.findChild<Base64Page *>();
    if (!base64)
        return true;
    group.button(stack.indexOf(base64))->click();
    auto *input = base64->findChildren<QPlainTextEdit *>(QStringLiteral("output")).value(0);
    const QString line = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\n");
    QGuiApplication::clipboard()->setText(line.repeated(20000));
    input->setFocus();
    input->paste();
    base64->findChildren<QPushButton *>(QStringLiteral("primaryButton")).value(0)->click();
    QTest::qWait(1500);
    QTemporaryDir dir;
    const QString name = QStringLiteral("очень_длинное_имя_файла_без_пробелов_").repeated(4) + QStringLiteral(".b64");
    QFile source(dir.filePath(QStringLiteral("in")));
    if (!source.open(QIODevice::WriteOnly) || source.write("abc") != 3)
        return false;
    source.close();
    base64->convertFile(Base64File::Direction::Encode, source.fileName(), dir.filePath(name));
    QTest::qWait(1500);
    return window.grab().save(outDir + QStringLiteral("/state-base64-large-and-long-name.png"));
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
    // The pictures are of the window's designed size, whatever the virtual screen.
    window.resize(820, 580);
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
    if (!saveControlPictures(window, *stack, *group, outDir))
        return 1;
    if (!saveStatePictures(window, *stack, *group, outDir))
        return 1;
    return savePortListPicture(window, *stack, *group, outDir) ? 0 : 1;
}
