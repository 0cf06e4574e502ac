#include "RamPage.h"

#include "MemoryUsage.h"
#include "MonitorWidgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// Always gigabytes of 2^30 bytes with two decimals: 512 MiB reads 0.50 ГБ.
QString formatBytes(quint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / 1073741824.0, 'f', 2) + QStringLiteral(" ГБ");
}

} // namespace

RamPage::RamPage(QWidget *parent) : RamPage(platform::readMemInfo, parent) {}

RamPage::RamPage(Reader reader, QWidget *parent) : Page(parent), read(std::move(reader))
{
    QVBoxLayout *layout = createPageFrame(this, QStringLiteral("Использование RAM"), 20);
    usageLabel = addBigFigure(layout, this, QStringLiteral("usageLabel"),
                              QStringLiteral("font-size:30pt; font-weight:600; color:#1f232b;"));
    progressBar = addUsageBar(layout, this);
    freeLabel = addCentredLine(layout, this);
    swapLabel = addCentredLine(layout, this);

    timer.setInterval(2000);
    connect(&timer, &QTimer::timeout, this, &RamPage::refresh);
    timer.start();

    refresh();
}

QString RamPage::title() const
{
    return QStringLiteral("RAM");
}

void RamPage::refresh()
{
    const platform::MemInfo info = read();
    if (!info.valid || info.totalPhys == 0) {
        // The bar and the lower lines keep the last good figures.
        usageLabel->setText(QStringLiteral("Данные недоступны"));
        return;
    }
    const MemoryUsage usage = memoryUsage(info);

    progressBar->setValue(usage.percent);
    usageLabel->setText(QStringLiteral("%1% (%2 из %3)")
                            .arg(QString::number(usage.percent), formatBytes(usage.used),
                                 formatBytes(info.totalPhys)));
    freeLabel->setText(QStringLiteral("Свободно: %1").arg(formatBytes(info.availPhys)));
    if (info.swapTotal == 0)
        swapLabel->setText(QStringLiteral("Swap не настроен"));
    else
        swapLabel->setText(QStringLiteral("Swap: занято %1 из %2")
                               .arg(formatBytes(usage.swapUsed), formatBytes(info.swapTotal)));
}
