#include "PageStack.h"

#include <QLayout>
#include <QTimer>

#include <algorithm>

PageStack::PageStack(QWidget *parent)
    : QStackedWidget(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, [this](int index) { noteLaidOut(widget(index)); });
    connect(this, &QStackedWidget::widgetRemoved, this, [this](int) {
        laidOut.erase(std::remove_if(laidOut.begin(), laidOut.end(), [this](QWidget *w) { return indexOf(w) < 0; }),
                      laidOut.end());
        updateGeometry();
    });
}

void PageStack::reserveMinimumSize(const QSize &size)
{
    reserved = size;
    updateGeometry();
}

void PageStack::noteLaidOut(QWidget *page)
{
    if (page && std::find(laidOut.begin(), laidOut.end(), page) == laidOut.end()) {
        laidOut.push_back(page);
        updateGeometry();
    }
}

// Timers rather than the next pass: the event loop must get to wait in
// between, or X is not even asked to map the window until all are done.
constexpr int kFirstHiddenLayoutMs = 100;
constexpr int kNextHiddenLayoutMs = 10;

void PageStack::paintEvent(QPaintEvent *event)
{
    QStackedWidget::paintEvent(event);
    if (!layingOutHidden) {
        layingOutHidden = true;
        QTimer::singleShot(kFirstHiddenLayoutMs, this, &PageStack::layOutNextHiddenPage);
    }
}

// At the size it will be shown at, so that showing it later moves nothing.
void PageStack::layOutNextHiddenPage()
{
    for (int i = 0; i < count(); ++i) {
        QWidget *page = widget(i);
        if (std::find(laidOut.begin(), laidOut.end(), page) != laidOut.end())
            continue;
        page->resize(contentsRect().size());
        if (page->layout())
            page->layout()->activate();
        noteLaidOut(page);
        QTimer::singleShot(kNextHiddenLayoutMs, this, &PageStack::layOutNextHiddenPage);
        return;
    }
}

QSize PageStack::marginsSize() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// The same sums as QStackedLayout's, over the pages laid out so far.
QSize PageStack::sizeHint() const
{
    QSize s = reserved;
    for (const QWidget *page : laidOut) {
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
    for (const QWidget *page : laidOut)
        s = s.expandedTo(page->minimumSizeHint().expandedTo(page->minimumSize()));
    return s + marginsSize();
}

bool PageStack::hasHeightForWidth() const
{
    return std::any_of(laidOut.begin(), laidOut.end(), [](const QWidget *page) { return page->hasHeightForWidth(); });
}

int PageStack::heightForWidth(int width) const
{
    int h = 0;
    for (const QWidget *page : laidOut)
        h = std::max(h, page->heightForWidth(width));
    return std::max(h, minimumSizeHint().height());
}
