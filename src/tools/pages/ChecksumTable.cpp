#include "ChecksumTable.h"

#include "ChecksumFile.h"
#include "Colours.h"
#include "HashJob.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>

namespace {

// Rows of the table made per pass of the event loop, within this time.
constexpr int kFillBudgetMs = 5;
constexpr int kRowsAtOnce = 16;
constexpr int kRowsAhead = 4096;

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem *resultCell(ChecksumStatus status)
{
    QTableWidgetItem *item = cell(ChecksumFile::statusText(status));
    item->setForeground(QColor(status == ChecksumStatus::Match ? QStringLiteral(ZELVARIX_COLOUR_SUCCESS)
                                                              : QStringLiteral(ZELVARIX_COLOUR_ERROR)));
    return item;
}

} // namespace

ChecksumTable::ChecksumTable(QWidget *parent)
    : QTableWidget(0, 3, parent)
{
    setObjectName(QStringLiteral("checksumTable"));
    setAccessibleName(QStringLiteral("Результаты проверки по файлу сумм"));
    setHorizontalHeaderLabels({QStringLiteral("Файл"), QStringLiteral("Ожидаемый хеш"), QStringLiteral("Результат")});
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    // Sized once for the longest result text: measuring the column again for
    // every result made a long list crawl.
    int resultWidth = horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Результат"));
    for (ChecksumStatus status : {ChecksumStatus::Match, ChecksumStatus::Mismatch, ChecksumStatus::Missing,
                                  ChecksumStatus::Unreadable})
        resultWidth = std::max(resultWidth, fontMetrics().horizontalAdvance(ChecksumFile::statusText(status)));
    horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    setColumnWidth(2, resultWidth + 24);
    setColumnWidth(1, 180);
    setTextElideMode(Qt::ElideMiddle);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVisible(false);

    fillTimer = new QTimer(this);
    fillTimer->setInterval(0);
    connect(fillTimer, &QTimer::timeout, this, &ChecksumTable::fill);
}

void ChecksumTable::reset()
{
    fillTimer->stop();
    setRowCount(0);
    setVisible(false);
    job = nullptr;
    listedFiles = 0;
    rowsFilled = 0;
    resultsShown = 0;
}

void ChecksumTable::follow(const HashJob *listJob, int listed)
{
    job = listJob;
    listedFiles = listed;
    setVisible(true);
    fillTimer->start();
}

void ChecksumTable::stopFilling()
{
    fillTimer->stop();
    job = nullptr;
}

void ChecksumTable::resultsArrived()
{
    if (job && !fillTimer->isActive())
        fillTimer->start();
}

bool ChecksumTable::caughtUp() const
{
    return !fillTimer->isActive();
}

void ChecksumTable::fill()
{
    const QList<ChecksumEntry> &entries = job->listFile().list.entries;
    const QList<ChecksumCheck> &checks = job->listResult();
    const int end = std::min(listedFiles, static_cast<int>(entries.size()));
    const int results = static_cast<int>(checks.size());
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < kFillBudgetMs) {
        if (resultsShown < std::min(rowsFilled, results)) {
            const int last = std::min({resultsShown + kRowsAtOnce, rowsFilled, results});
            for (int row = resultsShown; row < last; ++row)
                setItem(row, 2, resultCell(checks[row].status));
            resultsShown = last;
        } else if (rowsFilled < end) {
            const int first = rowsFilled;
            const int last = std::min(first + kRowsAtOnce, end);
            // Rows are added in larger steps: each addition costs the table a
            // pass over all its rows.
            if (rowCount() < last)
                setRowCount(std::min(first + kRowsAhead, end));
            for (int row = first; row < last; ++row) {
                setItem(row, 0, cell(entries[row].name));
                setItem(row, 1, cell(entries[row].hex));
                setItem(row, 2, cell(QStringLiteral("—")));
            }
            rowsFilled = last;
        } else {
            break;
        }
    }
    if (rowsFilled >= end && resultsShown >= std::min(rowsFilled, results)) {
        fillTimer->stop();
        emit filled();
    }
}
