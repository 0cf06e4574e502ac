#include "DisksPage.h"

#include "PageFrame.h"
#include "Platform.h"
#include "SystemText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

bool isLocalDrive(const MountedVolume &volume)
{
    return platform::isLocalVolume(volume.rootPath.toStdString(), volume.device.toStdString(),
                                   volume.fileSystemType.toStdString());
}

} // namespace

DisksPage::DisksPage(QWidget *parent) : DisksPage(readMountedVolumes, parent) {}

DisksPage::DisksPage(VolumeLister lister, QWidget *parent)
    : Page(QStringLiteral("Диски"), parent), listVolumes(std::move(lister))
{
    QVBoxLayout *layout = createPageFrame(this, 16);

    auto *row = new QHBoxLayout;
    auto *description = new QLabel(QStringLiteral("Смонтированные дисковые устройства."), this);
    description->setObjectName(QStringLiteral("description"));
    row->addWidget(description, 1);
    refreshButton = new QPushButton(QStringLiteral("Обновить"), this);
    refreshButton->setAccessibleDescription(QStringLiteral("Обновить список дисков"));
    refreshButton->setObjectName(QStringLiteral("secondaryButton"));
    row->addWidget(refreshButton, 0);
    layout->addLayout(row, 0);

    volumeTable = new QTableWidget(this);
    volumeTable->setAccessibleName(QStringLiteral("Диски"));
    volumeTable->setAccessibleDescription(QStringLiteral("Смонтированные дисковые устройства: размер, занято, свободно"));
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
            SystemText::diskBytes(total),
            SystemText::diskBytes(used),
            SystemText::diskBytes(available),
            QStringLiteral("%1%").arg(SystemText::fillPercentage(total, used)),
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
