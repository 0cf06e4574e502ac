#include "PageStack.h"

#include <algorithm>

PageStack::PageStack(QWidget *parent)
    : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, &PageStack::noteShown);
    connect(this, &QStackedWidget::widgetRemoved, this, [this](int) {
        shown.erase(std::remove_if(shown.begin(), shown.end(), [this](QWidget *w) { return indexOf(w) < 0; }),
                    shown.end());
        updateGeometry();
    });
}

void PageStack::reserveMinimumSize(const QSize &size)
{
    reserved = size;
    updateGeometry();
}

void PageStack::noteShown(int index)
{
    QWidget *page = widget(index);
    if (page && std::find(shown.begin(), shown.end(), page) == shown.end()) {
        shown.push_back(page);
        updateGeometry();
    }
}

QSize PageStack::marginsSize() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// The same sums as QStackedLayout's, over the shown pages only.
QSize PageStack::sizeHint() const
{
    QSize s = reserved;
    for (const QWidget *page : shown) {
        QSize hint = page->sizeHint();
        if (page->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            hint.setWidth(0);
        if (page->sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
            hint.setHeight(0);
        s = s.expandedTo(hint);
    }
    return s + marginsSize();
}

QSize PageStack::minimumSizeHint() const
{
    QSize s = reserved;
    for (const QWidget *page : shown)
        s = s.expandedTo(page->minimumSizeHint().expandedTo(page->minimumSize()));
    return s + marginsSize();
}

bool PageStack::hasHeightForWidth() const
{
    return std::any_of(shown.begin(), shown.end(), [](const QWidget *page) { return page->hasHeightForWidth(); });
}

int PageStack::heightForWidth(int width) const
{
    int h = 0;
    for (const QWidget *page : shown)
        h = std::max(h, page->heightForWidth(width));
    return std::max(h, minimumSizeHint().height());
}
