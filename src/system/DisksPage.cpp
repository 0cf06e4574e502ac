#include "DisksPage.h"

#include "MonitorWidgets.h"
#include "Platform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Gigabytes from 1 GiB up, else megabytes; nothing at all shows as a dash.
QString formatBytes(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("—");
    const double gigabytes = static_cast<double>(bytes) / 1073741824.0;
    if (gigabytes >= 1.0)
        return QString::number(gigabytes, 'f', 2) + QStringLiteral(" ГБ");
    const double megabytes = static_cast<double>(bytes) / 1048576.0;
    return QString::number(megabytes, 'f', 1) + QStringLiteral(" МБ");
}

bool isLocalDrive(const MountedVolume &volume)
{
    return platform::isLocalVolume(volume.rootPath.toStdString(), volume.device.toStdString(),
                                   volume.fileSystemType.toStdString());
}

// Share of the volume in use, truncated, within 0 … 100.
int fillPercentage(qint64 total, qint64 used)
{
    if (total <= 0)
        return 0;
    const double percent = static_cast<double>(used) * 100.0 / static_cast<double>(total);
    return percent <= 0.0 ? 0 : percent >= 100.0 ? 100 : static_cast<int>(percent);
}

} // namespace

DisksPage::DisksPage(QWidget *parent) : DisksPage(readMountedVolumes, parent) {}

DisksPage::DisksPage(VolumeLister lister, QWidget *parent)
    : Page(parent), listVolumes(std::move(lister))
{
    QVBoxLayout *layout = createPageFrame(this, QStringLiteral("Диски"), 16);

    auto *row = new QHBoxLayout;
    auto *description = new QLabel(QStringLiteral("Смонтированные дисковые устройства."), this);
    description->setObjectName(QStringLiteral("description"));
    row->addWidget(description, 1);
    refreshButton = new QPushButton(QStringLiteral("Обновить"), this);
    refreshButton->setObjectName(QStringLiteral("secondaryButton"));
    row->addWidget(refreshButton, 0);
    layout->addLayout(row, 0);

    volumeTable = new QTableWidget(this);
    volumeTable->setColumnCount(7);
    volumeTable->setHorizontalHeaderLabels({QStringLiteral("Диск"),
                                            QStringLiteral("Точка монтирования"),
                                            QStringLiteral("Файловая система"),
                                            QStringLiteral("Всего"),
                                            QStringLiteral("Занято"),
                                            QStringLiteral("Свободно"),
                                            QStringLiteral("Занято")});
    volumeTable->horizontalHeader()->setStretchLastSection(true);
    volumeTable->verticalHeader()->setVisible(false);
    volumeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    volumeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    volumeTable->setAlternatingRowColors(true);
    layout->addWidget(volumeTable, 1);

    connect(refreshButton, &QPushButton::clicked, this, &DisksPage::refresh);

    refresh();
}

QString DisksPage::title() const
{
    return QStringLiteral("Диски");
}

void DisksPage::refresh()
{
    QList<MountedVolume> kept;
    const QList<MountedVolume> volumes = listVolumes();
    for (const MountedVolume &volume : volumes) {
        // In this order: a volume that is not ready is never asked where it lives.
        if (volume.valid && volume.ready && isLocalDrive(volume))
            kept.append(volume);
    }

    volumeTable->setRowCount(static_cast<int>(kept.size()));
    for (int r = 0; r < kept.size(); ++r) {
        const MountedVolume &volume = kept.at(r);
        const qint64 total = volume.bytesTotal;
        const qint64 available = volume.bytesAvailable;
        const qint64 used = total > available ? total - available : 0;

        const QString cells[7] = {
            volume.device,
            volume.rootPath,
            volume.fileSystemType,
            formatBytes(total),
            formatBytes(used),
            formatBytes(available),
            QStringLiteral("%1%").arg(fillPercentage(total, used)),
        };
        for (int column = 0; column < 7; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column == 6)
                item->setTextAlignment(Qt::AlignCenter);
            volumeTable->setItem(r, column, item);
        }
    }
    // Default section widths cut headers such as "Точка монтирования".
    volumeTable->resizeColumnsToContents();
}
