#include "DisksPage.h"

#include "DiskUsage.h"
#include "PageFrame.h"
#include "Platform.h"
#include "SystemText.h"
#include "UsageBarDelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace {

bool isLocalDrive(const MountedVolume &volume)
{
    return platform::isLocalVolume(volume.rootPath.toStdString(), volume.device.toStdString(),
                                   volume.fileSystemType.toStdString());
}

constexpr int kColumns = 7;
constexpr int kPercentColumn = 6;

// Width a column's cells ask for, as their delegates draw them.
int widestCell(const QTableWidget *table, int column)
{
    QStyleOptionViewItem option;
    option.widget = table;
    option.font = table->font();
    option.fontMetrics = table->fontMetrics();
    int widest = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QModelIndex index = table->model()->index(row, column);
        widest = std::max(widest, table->itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return widest + (table->showGrid() ? 1 : 0);
}

// Width of a header's longest word, which it needs when its words wrap.
int widestWord(const QHeaderView *header, int section)
{
    const QFontMetrics fm(header->font());
    int widest = 0;
    const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
    for (const QString &word : text.split(QLatin1Char(' ')))
        widest = std::max(widest, fm.horizontalAdvance(word));
    // The same margins the header adds to a whole title.
    return widest + header->sectionSizeHint(section) - fm.horizontalAdvance(text);
}

} // namespace

QString DisksPage::title() const
{
    return QStringLiteral("Диски");
}

DisksPage::DisksPage(QWidget *parent) : DisksPage(readMountedVolumes, parent) {}

DisksPage::DisksPage(VolumeLister lister, QWidget *parent)
    : Page(parent), listVolumes(std::move(lister))
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16);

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
    // Long device names and mount points lose their middle, not their ends.
    volumeTable->setTextElideMode(Qt::ElideMiddle);
    volumeTable->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    volumeTable->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    volumeTable->setItemDelegateForColumn(kPercentColumn, new UsageBarDelegate(volumeTable));
    volumeTable->viewport()->installEventFilter(this);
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
        const DiskUsage usage = diskUsage(total, volume.bytesFree, volume.bytesAvailable);

        const QString cells[kColumns] = {
            volume.device,
            volume.rootPath,
            volume.fileSystemType,
            SystemText::diskBytes(total),
            SystemText::diskBytes(usage.used),
            SystemText::diskBytes(usage.available),
            QStringLiteral("%1%").arg(usage.percent),
        };
        for (int column = 0; column < kColumns; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column == kPercentColumn)
                item->setTextAlignment(Qt::AlignCenter);
            else if (column < 2)
                item->setToolTip(cells[column]); // shown whole where the column elides it
            volumeTable->setItem(r, column, item);
        }
    }
    fitColumns();
}

bool DisksPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == volumeTable->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return Page::eventFilter(watched, event);
}

// All seven columns within the table's width, without a horizontal scroll
// bar: each column as wide as its cells and its title on one line while
// they fit; then titles wrap at their spaces; then the device and mount
// point columns give up width, their paths elided in the middle.
void DisksPage::fitColumns()
{
    QHeaderView *header = volumeTable->horizontalHeader();
    const int room = volumeTable->viewport()->width();
    std::array<int, kColumns> cells{}, oneLine{}, wrapped{};
    for (int c = 0; c < kColumns; ++c) {
        cells[c] = widestCell(volumeTable, c);
        oneLine[c] = std::max(cells[c], header->sectionSizeHint(c));
        wrapped[c] = std::max(cells[c], widestWord(header, c));
    }
    auto sum = [](const std::array<int, kColumns> &w) { return std::accumulate(w.begin(), w.end(), 0); };

    std::array<int, kColumns> widths = oneLine;
    const bool wrap = sum(oneLine) > room;
    if (wrap) {
        widths = wrapped;
        // Mount point first: its paths are the longest.
        for (const int c : {1, 0}) {
            const int over = sum(widths) - room;
            if (over <= 0)
                break;
            const int floor = std::max(widestWord(header, c), 48);
            widths[c] = std::max(floor, widths[c] - over);
        }
    }
    const QFontMetrics fm(header->font());
    const int lines = wrap ? 2 : 1;
    header->setFixedHeight(header->sizeHint().height() + (lines - 1) * fm.lineSpacing());
    // The last section stretches, but never below the size last given to it.
    for (int c = 0; c < kColumns; ++c)
        header->resizeSection(c, widths[c]);
}
