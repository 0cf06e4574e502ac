#pragma once

#include <QMainWindow>

class Page;
class PageStack;
class QButtonGroup;
class QScrollArea;
class QVBoxLayout;

// The size a window asking for `wanted` opens at on a screen whose free area
// is `available`, the system's frame around it taking `frame` more: never
// larger than that area, whatever the screen's scale.
[[nodiscard]] QSize fittedWindowSize(const QSize &wanted, const QSize &available, const QSize &frame);

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    void addGroup(const QString &title);
    Page *addPageImpl(Page *page);
    void insertNavItem(QWidget *item);
    // The least size the page area keeps for pages not laid out yet, so that
    // the window's minimum size is right before every page has been.
    void reservePageAreaSize(const QSize &size);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onNavButtonClicked(int id);

private:
    void createShortcuts();
    void showPage(int index);
    void stepPage(int step);
    void fitToScreen();

    PageStack *pages = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QVBoxLayout *navLayout = nullptr;
    QScrollArea *navScroll = nullptr;
    QSize openingSize;
    bool fittedOnce = false;
};
