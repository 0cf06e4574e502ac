#pragma once

#include "ChecksumFile.h"

#include <QTableView>

class ChecksumResults;
class QSortFilterProxyModel;

// The checked files of a list of sums, failures first (then by any column
// whose header is clicked once the check has ended), optionally failures only.
class ChecksumTable : public QTableView
{
    Q_OBJECT

public:
    explicit ChecksumTable(QWidget *parent = nullptr);

    // Empty, in the order of failures first, headers not clickable.
    void clear();
    // Room for the `count` rows a list names.
    void reserve(int count);
    // Rows [first, first + count) of the job's results so far.
    void append(const QList<ChecksumCheck> &checks, int first, int count);
    // Whether a click on a header sorts by its column. Off while a check runs:
    // rows coming into a list sorted by name would land all over it.
    void setSortable(bool sortable);
    void setOnlyFailures(bool only);

    [[nodiscard]] ChecksumResults *results() const { return model; }

private:
    ChecksumResults *model = nullptr;
    QSortFilterProxyModel *order = nullptr;
};
