#include "RamPage.h"
#include "Colours.h"

#include "BarValue.h"
#include "HistoryGraph.h"
#include "MemoryUsage.h"
#include "MonitorWidgets.h"
#include "PageFrame.h"
#include "ProcessRanking.h"
#include "SampleHistory.h"
#include "SystemText.h"
#include "TopProcessList.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

QString RamPage::title() const
{
    return QStringLiteral("RAM");
}

RamPage::RamPage(QWidget *parent) : RamPage(platform::readMemInfo, parent) {}

RamPage::RamPage(Reader reader, QWidget *parent)
    : Page(parent), read(std::move(reader))
{
    QVBoxLayout *layout = createPageFrame(this, QStringLiteral("Использование RAM"), 20);
    usageLabel = addBigFigure(layout, this, QStringLiteral("usageLabel"),
                              QStringLiteral("font-size:30pt; font-weight:600; color:" ZELVARIX_COLOUR_INK ";"));
    progressBar = addUsageBar(layout, this);
    usageLabel->setAccessibleName(QStringLiteral("Использование памяти"));
    progressBar->setAccessibleName(QStringLiteral("Занятая память, процентов"));
    freeLabel = addCentredLine(layout, this);
    freeLabel->setAccessibleName(QStringLiteral("Свободная память"));
    swapLabel = addCentredLine(layout, this);
    swapLabel->setAccessibleName(QStringLiteral("Файл подкачки"));

    // Thirty readings two seconds apart: the last minute.
    historyGraph = new HistoryGraph(30, 60, this);
    historyGraph->setObjectName(QStringLiteral("historyGraph"));
    historyGraph->addSeries(QStringLiteral("Память"), QColor(QLatin1String(ZELVARIX_COLOUR_ACCENT)));
    historyGraph->addSeries(QStringLiteral("Swap"), QColor(QLatin1String(ZELVARIX_COLOUR_SECOND_SERIES)));
    historyGraph->setAccessibleName(QStringLiteral("График использования памяти и файла подкачки за 60 секунд"));
    layout->addWidget(historyGraph, 0);
    processList = new TopProcessList(
        QStringLiteral("Процессы, занимающие больше всего памяти"),
        QStringLiteral("Память каждого процесса, которая сейчас находится в RAM (без выгруженной в файл подкачки)"),
        [](const platform::ProcessSnapshot &, const platform::ProcessSnapshot &current) {
            return ProcessRanking::byMemory(current);
        },
        this);
    processList->setObjectName(QStringLiteral("topProcesses"));
    layout->addWidget(processList, 0);

    timer.setInterval(2000);
    connect(&timer, &QTimer::timeout, this, &RamPage::refresh);
    timer.start();

    refresh();
}

void RamPage::refresh()
{
    processList->refresh();
    const platform::MemInfo info = read();
    if (!info.valid || info.totalPhys == 0) {
        // The bar and the lower lines keep the last good figures.
        usageLabel->setText(QStringLiteral("Данные недоступны"));
        return;
    }
    const MemoryUsage usage = memoryUsage(info);

    setBarValue(progressBar, usage.percent);
    usageLabel->setText(QStringLiteral("%1% (%2 из %3)")
                            .arg(QString::number(usage.percent), SystemText::memoryBytes(usage.used),
                                 SystemText::memoryBytes(info.totalPhys)));
    freeLabel->setText(QStringLiteral("Свободно: %1").arg(SystemText::memoryBytes(info.availPhys)));
    if (info.swapTotal == 0)
        swapLabel->setText(QStringLiteral("Swap не настроен"));
    else
        swapLabel->setText(QStringLiteral("Swap: занято %1 из %2")
                               .arg(SystemText::memoryBytes(usage.swapUsed), SystemText::memoryBytes(info.swapTotal)));

    historyGraph->addValue(0, percentOf(usage.used, info.totalPhys));
    historyGraph->addValue(1, percentOf(usage.swapUsed, info.swapTotal));
}
