#include "CpuUsagePage.h"

#include "CpuLoad.h"
#include "MonitorWidgets.h"
#include "PageFrame.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

CpuUsagePage::CpuUsagePage(QWidget *parent) : CpuUsagePage(platform::readCpuTimes, parent) {}

CpuUsagePage::CpuUsagePage(Sampler sampler, QWidget *parent)
    : Page(QStringLiteral("Загрузка CPU"), parent), sample(std::move(sampler))
{
    QVBoxLayout *layout = createPageFrame(this, 20);
    valueLabel = addBigFigure(layout, this, QStringLiteral("valueLabel"),
                              QStringLiteral("font-size:34pt; font-weight:600; color:#1f232b;"));
    progressBar = addUsageBar(layout, this);
    valueLabel->setAccessibleName(QStringLiteral("Загрузка процессора"));
    progressBar->setAccessibleName(QStringLiteral("Загрузка процессора, процентов"));
    descriptionLabel = addCentredLine(layout, this);

    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &CpuUsagePage::refresh);
    timer.start();

    // The baseline: the first tick reports the load over its first second.
    const platform::CpuTimes first = sample();
    lastIdle = first.idle;
    lastTotal = first.total;
}

void CpuUsagePage::refresh()
{
    const platform::CpuTimes now = sample();
    const CpuLoad load = computeCpuLoad({lastIdle, lastTotal}, now);
    // A failed sample is (0, 0), so the next tick has no previous sample.
    lastIdle = now.idle;
    lastTotal = now.total;

    progressBar->setValue(load.barValue);
    valueLabel->setText(QStringLiteral("%1%").arg(QString::number(load.percent, 'f', 1)));
    descriptionLabel->setText(QStringLiteral("Обновляется каждую секунду"));
}
