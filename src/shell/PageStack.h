#pragma once

#include <QSize>
#include <QStackedWidget>

#include <vector>

// The page area. A plain QStackedWidget asks every page, shown or not, for its
// size hints whenever the window lays itself out, which polishes and lays out
// every hidden page before the first frame. This one answers from the pages
// that have been current at least once and from a reserved minimum, so a page
// is laid out only when it is first shown.
class PageStack : public QStackedWidget
{
    Q_OBJECT

public:
    explicit PageStack(QWidget *parent = nullptr);

    // What the pages not yet shown are taken to need at least.
    void reserveMinimumSize(const QSize &size);
    [[nodiscard]] QSize reservedMinimumSize() const { return reserved; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    void noteShown(int index);
    [[nodiscard]] QSize marginsSize() const;

    QSize reserved{0, 0};
    std::vector<QWidget *> shown;
};
