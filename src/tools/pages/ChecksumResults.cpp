#include "ChecksumResults.h"

#include "Colours.h"

#include <QColor>

#include <algorithm>

namespace {

// Failures first, each kind together, then the matches.
int rank(ChecksumStatus status)
{
    switch (status) {
    case ChecksumStatus::Mismatch: return 0;
    case ChecksumStatus::Missing: return 1;
    case ChecksumStatus::Unreadable: return 2;
    case ChecksumStatus::Match: break;
    }
    return 3;
}

} // namespace

ChecksumResults::ChecksumResults(QObject *parent) : QAbstractTableModel(parent) {}

void ChecksumResults::clear()
{
    beginResetModel();
    rows.clear();
    nameKeys.clear();
    endResetModel();
}

void ChecksumResults::reserve(int count)
{
    rows.reserve(count);
    nameKeys.reserve(count);
}

void ChecksumResults::append(const QList<ChecksumCheck> &checks, int first, int count)
{
    const qsizetype from = std::max<qsizetype>(first, rows.size());
    const qsizetype to = std::min<qsizetype>(qsizetype(first) + count, checks.size());
    if (from >= to)
        return;
    beginInsertRows(QModelIndex(), static_cast<int>(rows.size()), static_cast<int>(rows.size() + to - from - 1));
    rows.append(checks.constBegin() + from, checks.constBegin() + to);
    for (qsizetype i = from; i < to; ++i)
        nameKeys << checks.at(i).entry.name.toCaseFolded();
    endInsertRows();
}

bool ChecksumResults::isFailure(int row) const
{
    return rows.at(row).status != ChecksumStatus::Match;
}

bool ChecksumResults::lessThan(int column, int left, int right) const
{
    const ChecksumCheck &a = rows.at(left);
    const ChecksumCheck &b = rows.at(right);
    int order = 0;
    if (column == NameColumn)
        order = nameKeys.at(left).compare(nameKeys.at(right));
    else if (column == DigestColumn)
        order = a.entry.hex.compare(b.entry.hex);
    else
        order = rank(a.status) - rank(b.status);
    return order != 0 ? order < 0 : left < right;
}

int ChecksumResults::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int ChecksumResults::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChecksumResults::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const ChecksumCheck &check = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case NameColumn: return check.entry.name;
        case DigestColumn: return check.entry.hex;
        case ResultColumn: return ChecksumFile::statusText(check.status);
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() != ResultColumn)
            return {};
        return QColor(QLatin1String(check.status == ChecksumStatus::Match ? ZELVARIX_COLOUR_SUCCESS
                                                                          : ZELVARIX_COLOUR_ERROR));
    }
    return {};
}

QVariant ChecksumResults::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn: return QStringLiteral("Файл");
    case DigestColumn: return QStringLiteral("Ожидаемый хеш");
    case ResultColumn: return QStringLiteral("Результат");
    }
    return {};
}
