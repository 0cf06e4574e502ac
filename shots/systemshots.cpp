// The CPU, memory and disks pages of the real window after a minute of
// readings: zelvarix_systemshots <output-dir> [seconds]
// Saves cpu-page.png, memory-page.png and disks-page.png at 820 × 580. The
// memory and disks pages show this machine's own figures; the CPU page shows
// a minute of samples fed through its data source, with four processors
// under a varied load (a busy build machine would only draw a flat 100 %).
// The process lists under both gauges are this machine's own processes.
#include "CpuUsagePage.h"
#include "MainWindow.h"
#include "Page.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// One minute plus the baseline of four processors' cumulative times, in
// steps of 1000 ticks each: a load that rises, falls and differs by processor;
// and a few seconds more for the page's own ticks while its process list
// takes its two readings.
struct ScriptedProcessors
{
    std::vector<std::vector<platform::CpuTimes>> ticks;
    std::size_t next = 0;
    std::size_t nextWhole = 0;

    ScriptedProcessors()
    {
        std::vector<platform::CpuTimes> now(4);
        for (int t = 0; t <= 66; ++t) {
            for (std::size_t p = 0; p < now.size(); ++p) {
                const double wave = 0.45 + 0.4 * std::sin(t / 8.0 + static_cast<double>(p) * 0.5);
                const double busy = std::clamp(wave * (p == 0 ? 1.0 : 0.8) + (t % 11 == 3 ? 0.15 : 0.0), 0.02, 1.0);
                now[p].total += 1000;
                now[p].idle += static_cast<std::uint64_t>(1000 * (1.0 - busy));
            }
            ticks.push_back(now);
        }
    }
    std::vector<platform::CpuTimes> processors()
    {
        return ticks[std::min(next++, ticks.size() - 1)];
    }
    platform::CpuTimes whole()
    {
        const auto &at = ticks[std::min(nextWhole++, ticks.size() - 1)];
        platform::CpuTimes sum;
        for (const platform::CpuTimes &t : at) {
            sum.idle += t.idle;
            sum.total += t.total;
        }
        return sum;
    }
};

} // namespace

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

    // The other monitor pages sample from the moment they exist, shown or not.
    QTest::qWait(seconds * 1000);

    // Then the CPU page is fed its scripted minute at once, so that its own
    // timer has no time to add ticks beyond the script.
    for (int i = 0; i < stack->count(); ++i) {
        if (static_cast<Page *>(stack->widget(i))->title() != QStringLiteral("Загрузка CPU"))
            continue;
        auto script = std::make_shared<ScriptedProcessors>();
        auto *fed = new CpuUsagePage([script] { return script->whole(); },
                                     [script] { return script->processors(); });
        QWidget *live = stack->widget(i);
        stack->insertWidget(i, fed);
        stack->removeWidget(live);
        delete live;
        for (int t = 0; t < 60; ++t)
            QMetaObject::invokeMethod(fed, "refresh");
    }

    // The process lists read only while shown: the CPU list needs two
    // readings a second apart, the memory list one.
    const struct
    {
        const char *title;
        const char *file;
        int settleMs;
    } shots[] = {{"Загрузка CPU", "cpu-page.png", 2500}, {"RAM", "memory-page.png", 1000},
                 {"Диски", "disks-page.png", 300}};
    for (const auto &shot : shots) {
        for (int i = 0; i < stack->count(); ++i) {
            if (static_cast<Page *>(stack->widget(i))->title() == QString::fromUtf8(shot.title))
                group->button(i)->click();
        }
        QTest::qWait(shot.settleMs);
        if (!window.grab().save(outDir + QLatin1Char('/') + QLatin1String(shot.file)))
            return 1;
    }
    return 0;
}
