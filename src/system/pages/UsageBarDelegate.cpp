#include "UsageBarDelegate.h"
#include "Colours.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kPadding = 6;
constexpr int kBarMinimum = 40;
constexpr int kBarHeight = 5;
constexpr int kBarGap = 4;

} // namespace

int UsageBarDelegate::percentOf(const QString &text)
{
    if (!text.endsWith(QLatin1Char('%')))
        return -1;
    bool ok = false;
    const int percent = text.chopped(1).toInt(&ok);
    return ok ? std::clamp(percent, 0, 100) : -1;
}

void UsageBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int percent = percentOf(opt.text);
    if (percent < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as the table draws them, without the text.
    const QString text = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // The figure centred as the cell's text, the bar across the cell under it.
    const QFontMetrics fm(opt.font);
    const QRect cell = opt.rect.adjusted(kPadding, 2, -kPadding, -kBarGap);
    const QRect bar(cell.left(), cell.bottom() - kBarHeight + 1, cell.width(), kBarHeight);
    const QRect figure(cell.left(), cell.top(), cell.width(), bar.top() - cell.top());

    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(figure, Qt::AlignCenter, text);
    if (bar.width() > 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(QLatin1String(ZELVARIX_COLOUR_TRACK)));
        painter->drawRoundedRect(bar, kBarHeight / 2.0, kBarHeight / 2.0);
        if (percent > 0) {
            // A nearly full volume stands out in red.
            painter->setBrush(percent >= 90 ? QColor(QLatin1String(ZELVARIX_COLOUR_ERROR)) : QColor(QLatin1String(ZELVARIX_COLOUR_ACCENT)));
            const int filled = std::max(bar.width() * percent / 100, kBarHeight);
            painter->drawRoundedRect(QRect(bar.left(), bar.top(), filled, bar.height()), kBarHeight / 2.0,
                                     kBarHeight / 2.0);
        }
    }
    painter->restore();
}

QSize UsageBarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics fm(option.font);
    const int width = std::max(fm.horizontalAdvance(QStringLiteral("100%")), kBarMinimum) + 2 * kPadding;
    return {std::max(base.width(), width), std::max(base.height(), fm.height() + kBarHeight + kBarGap + 4)};
}
