#include "CpuUsagePage.h"
#include "Colours.h"

#include "BarValue.h"
#include "CpuLoad.h"
#include "HistoryGraph.h"
#include "MonitorWidgets.h"
#include "PageFrame.h"
#include "ProcessRanking.h"
#include "ProcessorBars.h"
#include "TopProcessList.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

QString CpuUsagePage::title() const
{
    return QStringLiteral("Загрузка CPU");
}

CpuUsagePage::CpuUsagePage(QWidget *parent)
    : CpuUsagePage(platform::readCpuTimes, platform::readProcessorTimes, parent)
{
}

CpuUsagePage::CpuUsagePage(Sampler sampler, QWidget *parent)
    : CpuUsagePage(std::move(sampler), [] { return std::vector<platform::CpuTimes>(); }, parent)
{
}

CpuUsagePage::CpuUsagePage(Sampler sampler, ProcessorSampler processorSampler, QWidget *parent)
    : Page(parent), sample(std::move(sampler)),
      sampleProcessors(std::move(processorSampler))
{
    QVBoxLayout *layout = createPageFrame(this, title(), 20);
    valueLabel = addBigFigure(layout, this, QStringLiteral("valueLabel"),
                              QStringLiteral("font-size:34pt; font-weight:600; color:" ZELVARIX_COLOUR_INK ";"));
    progressBar = addUsageBar(layout, this);
    valueLabel->setAccessibleName(QStringLiteral("Загрузка процессора"));
    progressBar->setAccessibleName(QStringLiteral("Загрузка процессора, процентов"));
    descriptionLabel = addCentredLine(layout, this);

    historyGraph = new HistoryGraph(60, 60, this);
    historyGraph->setObjectName(QStringLiteral("historyGraph"));
    historyGraph->addSeries(QStringLiteral("Загрузка CPU"), QColor(QLatin1String(ZELVARIX_COLOUR_ACCENT)));
    historyGraph->setAccessibleName(QStringLiteral("График загрузки процессора за 60 секунд"));
    layout->addWidget(historyGraph, 0);
    processorBars = new ProcessorBars(this);
    processorBars->setObjectName(QStringLiteral("processorBars"));
    processorBars->setAccessibleName(QStringLiteral("Загрузка каждого логического процессора"));
    layout->addWidget(processorBars, 0);
    const int processors = platform::logicalProcessorCount();
    processList = new TopProcessList(
        QStringLiteral("Процессы, больше всего загружающие процессор (доля всех ядер)"),
        QStringLiteral("Процессорное время каждого процесса за последнюю секунду как доля всех ядер вместе: "
                       "100% — весь процессор занят полностью"),
        [processors](const platform::ProcessSnapshot &previous, const platform::ProcessSnapshot &current) {
            return ProcessRanking::byCpu(previous, current, processors);
        },
        this);
    processList->setObjectName(QStringLiteral("topProcesses"));
    layout->addWidget(processList, 0);

    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &CpuUsagePage::refresh);
    timer.start();

    // The baseline: the first tick reports the load over its first second.
    const platform::CpuTimes first = sample();
    lastIdle = first.idle;
    lastTotal = first.total;
    lastProcessors = sampleProcessors();
    processorBars->setValues(std::vector<int>(lastProcessors.size(), 0));
}

void CpuUsagePage::refresh()
{
    const platform::CpuTimes now = sample();
    const CpuLoad load = computeCpuLoad({lastIdle, lastTotal}, now);
    // A failed sample is (0, 0), so the next tick has no previous sample.
    lastIdle = now.idle;
    lastTotal = now.total;
    const std::vector<platform::CpuTimes> processorsNow = sampleProcessors();
    const std::vector<CpuLoad> loads = computeProcessorLoads(lastProcessors, processorsNow);
    lastProcessors = processorsNow;

    setBarValue(progressBar, load.barValue);
    valueLabel->setText(QStringLiteral("%1%").arg(QString::number(load.percent, 'f', 1)));
    descriptionLabel->setText(QStringLiteral("Обновляется каждую секунду"));

    historyGraph->addValue(0, load.percent);
    std::vector<int> bars;
    bars.reserve(loads.size());
    for (const CpuLoad &processor : loads)
        bars.push_back(processor.barValue);
    processorBars->setValues(bars);
    processList->refresh();
}
