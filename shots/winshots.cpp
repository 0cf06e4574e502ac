// Pictures of pages of the real window on the system it runs on, for the
// documentation. Links no Qt Test, so it runs from the installed program
// folder with only the DLLs shipped there:
//   zelvarix_winshots [--size WxH|opened] <dir> <page>:<file>[:<input>]...
// <page> counts from 1 in navigation order; with <input> the page's input is
// filled, its start button clicked and the picture taken when the work ends.
// The window is 1100 × 720 unless --size says otherwise ("opened": the size it
// opens at by itself); its sizes and the screen's free area are printed.
#include "MainWindow.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kWorkMs = 60000;

void wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

bool runWork(QWidget *page, const QString &input)
{
    auto *edit = page->findChild<QLineEdit *>(QStringLiteral("addressEdit"));
    if (!edit)
        edit = page->findChild<QLineEdit *>(QStringLiteral("input"));
    auto *start = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    if (!edit || !start)
        return false;
    edit->setText(input);
    start->click();
    QElapsedTimer clock;
    clock.start();
    while (!start->isEnabled() && clock.elapsed() < kWorkMs)
        wait(100);
    return start->isEnabled();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    QString size = QStringLiteral("1100x720");
    if (args.size() > 2 && args.at(1) == QLatin1String("--size")) {
        size = args.at(2);
        args.remove(1, 2);
    }
    const QStringList wanted = size.split(QLatin1Char('x'));
    if (args.size() < 3 || (size != QLatin1String("opened") && wanted.size() != 2)) {
        std::fprintf(stderr, "usage: zelvarix_winshots [--size WxH|opened] <dir> <page>:<file>[:<input>]...\n");
        return 2;
    }
    const QString outDir = args.at(1);
    QDir().mkpath(outDir);

    MainWindow window;
    populateMainWindow(window);
    if (wanted.size() == 2)
        window.resize(wanted.at(0).toInt(), wanted.at(1).toInt());
    window.show();
    wait(1000);
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    const QRect outer = window.frameGeometry();
    const QRect free = window.screen()->availableGeometry();
    std::printf("window %d x %d at scale %.2f, frame %d x %d at %d,%d, least %d x %d, free area %d x %d at %d,%d\n",
                window.width(), window.height(), window.devicePixelRatioF(), outer.width(), outer.height(), outer.x(),
                outer.y(), least.width(), least.height(), free.width(), free.height(), free.x(), free.y());
    std::fflush(stdout);

    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();
    if (!stack || !group)
        return 1;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QStringList parts = args.at(i).split(QLatin1Char(':'));
        const int index = parts.value(0).toInt() - 1;
        if (parts.size() < 2 || !group->button(index)) {
            std::fprintf(stderr, "no page %s\n", qPrintable(args.at(i)));
            return 1;
        }
        group->button(index)->click();
        if (parts.size() > 2 && !runWork(stack->currentWidget(), parts.mid(2).join(QLatin1Char(':')))) {
            std::fprintf(stderr, "the work of page %d did not finish\n", index + 1);
            return 1;
        }
        wait(1500); // monitor pages tick once a second
        const QString file = outDir + QLatin1Char('/') + parts.at(1);
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
