// The CPU, memory and disks pages of the real window after a minute of real
// readings: zelvarix_systemshots <output-dir> [seconds]
// Saves cpu-page.png, memory-page.png and disks-page.png at 820 × 580.
#include "MainWindow.h"
#include "Page.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QStackedWidget>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 62;
    QDir().mkpath(outDir);

    MainWindow window;
    populateMainWindow(window);
    window.resize(820, 580);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();
    if (!stack || !group)
        return 1;

    // The monitor pages sample from the moment they exist, shown or not.
    QTest::qWait(seconds * 1000);
    const struct
    {
        const char *title;
        const char *file;
    } shots[] = {{"Загрузка CPU", "cpu-page.png"}, {"RAM", "memory-page.png"}, {"Диски", "disks-page.png"}};
    for (const auto &shot : shots) {
        for (int i = 0; i < stack->count(); ++i) {
            if (static_cast<Page *>(stack->widget(i))->title() == QString::fromUtf8(shot.title))
                group->button(i)->click();
        }
        QTest::qWait(300);
        if (!window.grab().save(outDir + QLatin1Char('/') + QLatin1String(shot.file)))
            return 1;
    }
    return 0;
}
