#include "HopTableModel.h"
#include "Colours.h"

#include <QColor>
#include <QFont>

namespace {

enum Column { Number, Node, Address, FirstTime, ColumnCount = FirstTime + 3 };

const QColor kReached(QLatin1String(ZELVARIX_COLOUR_SUCCESS));
const QColor kSilent(QLatin1String(ZELVARIX_COLOUR_MUTED));

} // namespace

HopTableModel::HopTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void HopTableModel::setHops(const QVector<TraceHop> &hops)
{
    if (hops.size() < rows.size()) { // a new trace
        beginResetModel();
        rows = hops;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) != hops.at(i)) {
            rows[i] = hops.at(i);
            emit dataChanged(index(static_cast<int>(i), 0), index(static_cast<int>(i), ColumnCount - 1));
        }
    }
    if (hops.size() > rows.size()) {
        beginInsertRows(QModelIndex(), static_cast<int>(rows.size()), static_cast<int>(hops.size() - 1));
        rows += hops.mid(rows.size());
        endInsertRows();
    }
}

void HopTableModel::clear()
{
    setHops({});
}

int HopTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int HopTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HopTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const TraceHop &hop = rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == Number)
            return hop.number;
        if (column == Node)
            return traceHopNode(hop);
        if (column == Address)
            return hop.address;
        if (column >= FirstTime && column - FirstTime < hop.times.size())
            return hop.times.at(column - FirstTime);
        return {};
    case Qt::ToolTipRole:
        if (hop.reached)
            return QStringLiteral("Цель достигнута");
        if (!hop.note.isEmpty())
            return QStringLiteral("Маршрутизатор сообщает: %1").arg(hop.note);
        return {};
    case Qt::ForegroundRole:
        if (hop.reached)
            return kReached;
        if (hop.timedOut())
            return kSilent;
        return {};
    case Qt::FontRole:
        if (hop.reached) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return column == Number || column >= FirstTime ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case ReachedRole:
        return hop.reached;
    default:
        return {};
    }
}

QVariant HopTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number:
        return QStringLiteral("№");
    case Node:
        return QStringLiteral("Узел");
    case Address:
        return QStringLiteral("Адрес");
    default:
        return section >= FirstTime && section < ColumnCount ? QVariant(QString::number(section - FirstTime + 1))
                                                             : QVariant();
    }
}
