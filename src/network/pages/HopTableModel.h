#pragma once

#include "TraceHops.h"

#include <QAbstractTableModel>
#include <QVector>

// The hops of a running trace as a table: "№", "Узел", "Адрес", "1", "2", "3".
// A hop that timed out reads "нет ответа"; the traced host's row is marked.
class HopTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // True on the row of the traced host.
    static constexpr int ReachedRole = Qt::UserRole + 1;

    explicit HopTableModel(QObject *parent = nullptr);

    // The reader's hops so far: new hops are inserted as rows, changed ones
    // (tracepath adds a hop's probes line by line) are updated in place.
    void setHops(const QVector<TraceHop> &hops);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<TraceHop> rows;
};
