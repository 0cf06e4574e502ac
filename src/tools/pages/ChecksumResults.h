#pragma once

#include "ChecksumFile.h"

#include <QAbstractTableModel>
#include <QList>

// The checked files of a list of sums as a table: "Файл", "Ожидаемый хеш",
// "Результат". Rows are appended a batch at a time as the job hands them over.
class ChecksumResults : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, DigestColumn, ResultColumn, ColumnCount };

    explicit ChecksumResults(QObject *parent = nullptr);

    void clear();
    // Room for `count` rows, so that a long list is not copied as it grows.
    void reserve(int count);
    // Rows [first, first + count) of `checks`, the job's results so far; rows
    // already held are not taken again.
    void append(const QList<ChecksumCheck> &checks, int first, int count);

    [[nodiscard]] bool isFailure(int row) const;
    // The order of two rows by `column`; rows that tie keep the list's order.
    [[nodiscard]] bool lessThan(int column, int left, int right) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ChecksumCheck> rows;
    // The names case-folded once, not at each of a long list's comparisons.
    QList<QString> nameKeys;
};
