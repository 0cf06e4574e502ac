#pragma once

#include <QMainWindow>

class Page;
class QButtonGroup;
class QStackedWidget;
class QVBoxLayout;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    void addGroup(const QString &title);
    Page *addPageImpl(Page *page);
    void insertNavItem(QWidget *item);

private slots:
    void onNavButtonClicked(int id);

private:
    void createShortcuts();
    void showPage(int index);
    void stepPage(int step);

    QStackedWidget *pages = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QVBoxLayout *navLayout = nullptr;
};
