#include "ChecksumTable.h"

#include "ChecksumResults.h"
#include "PageKit.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace {

// Sorts by the model's own comparison, which reads its rows directly: a long
// list is sorted without a variant per comparison.
class ChecksumOrder : public QSortFilterProxyModel
{
public:
    explicit ChecksumOrder(ChecksumResults *results, QObject *parent)
        : QSortFilterProxyModel(parent), model(results)
    {
        setSourceModel(results);
    }

    void setOnlyFailures(bool only)
    {
        if (only == onlyFailures)
            return;
        onlyFailures = only;
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &) const override
    {
        return !onlyFailures || model->isFailure(row);
    }

    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        return model->lessThan(left.column(), left.row(), right.row());
    }

private:
    ChecksumResults *model;
    bool onlyFailures = false;
};

} // namespace

ChecksumTable::ChecksumTable(QWidget *parent)
    : QTableView(parent), model(new ChecksumResults(this))
{
    auto *sorted = new ChecksumOrder(model, this);
    order = sorted;
    setModel(order);
    setObjectName(QStringLiteral("checksumTable"));
    setAccessibleName(QStringLiteral("Результаты проверки по файлу сумм"));
    pagekit::setUpResultTable(this);

    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(ChecksumResults::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ChecksumResults::DigestColumn, QHeaderView::Interactive);
    setColumnWidth(ChecksumResults::DigestColumn, 180);
    // Sized once for the longest result text, never measured again row by row.
    int resultWidth = header->fontMetrics().horizontalAdvance(QStringLiteral("Результат ▲"));
    for (ChecksumStatus status : {ChecksumStatus::Match, ChecksumStatus::Mismatch, ChecksumStatus::Missing,
                                  ChecksumStatus::Unreadable})
        resultWidth = std::max(resultWidth, fontMetrics().horizontalAdvance(ChecksumFile::statusText(status)));
    header->setSectionResizeMode(ChecksumResults::ResultColumn, QHeaderView::Fixed);
    setColumnWidth(ChecksumResults::ResultColumn, resultWidth + 24);
    setSortingEnabled(true);
    clear();
}

void ChecksumTable::clear()
{
    model->clear();
    sortByColumn(ChecksumResults::ResultColumn, Qt::AscendingOrder);
    setSortable(false);
}

void ChecksumTable::reserve(int count)
{
    model->reserve(count);
}

void ChecksumTable::append(const QList<ChecksumCheck> &checks, int first, int count)
{
    model->append(checks, first, count);
}

void ChecksumTable::setSortable(bool sortable)
{
    horizontalHeader()->setSectionsClickable(sortable);
}

void ChecksumTable::setOnlyFailures(bool only)
{
    static_cast<ChecksumOrder *>(order)->setOnlyFailures(only);
}
