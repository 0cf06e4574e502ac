#pragma once

#include <QSize>
#include <QStackedWidget>

#include <vector>

// The page area. A plain QStackedWidget asks every page, shown or not, for its
// size hints whenever the window lays itself out, which lays out every hidden
// page, loading the fonts it needs, before the first frame. This one answers
// from the pages laid out so far and from a reserved minimum; after the first
// frame it lays out the hidden pages one at a time while the window idles, so
// that neither the start nor the first visit of a page waits for them.
class PageStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit PageStack(QWidget *parent = nullptr);

    // What the pages not yet laid out are taken to need at least.
    void reserveMinimumSize(const QSize &size);
    [[nodiscard]] QSize reservedMinimumSize() const { return reserved; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void noteLaidOut(QWidget *page);
    void layOutNextHiddenPage();
    [[nodiscard]] QSize marginsSize() const;

    QSize reserved{0, 0};
    std::vector<QWidget *> laidOut;
    bool layingOutHidden = false;
};
