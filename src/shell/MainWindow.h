#pragma once

#include <QMainWindow>

class Page;
class PageStack;
class QButtonGroup;
class QVBoxLayout;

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

private slots:
    void onNavButtonClicked(int id);

private:
    void createShortcuts();
    void showPage(int index);
    void stepPage(int step);

    PageStack *pages = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QVBoxLayout *navLayout = nullptr;
};
