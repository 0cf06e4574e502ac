#pragma once

#include <QStyledItemDelegate>

// Draws a cell that reads "N%" as its figure above a small bar filled to N.
class UsageBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The bar's share of a cell text such as "75%": 0 … 100, or -1 when the text is no percentage.
    [[nodiscard]] static int percentOf(const QString &text);
};
