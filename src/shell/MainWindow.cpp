#include "MainWindow.h"

#include "Identity.h"
#include "Page.h"
#include "StyleSheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8(identity::kWindowTitle));
    resize(820, 580);
    setStyleSheet(applicationStyleSheet());

    auto *central = new QWidget(this);
    auto *rootLayout = new QHBoxLayout(central);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    auto *navPanel = new QWidget(central);
    navPanel->setObjectName(QStringLiteral("navPanel"));
    navPanel->setFixedWidth(212);

    auto *scrollArea = new QScrollArea(navPanel);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *navContent = new QWidget(scrollArea);
    navContent->setObjectName(QStringLiteral("navPanel"));
    navLayout = new QVBoxLayout(navContent);
    navLayout->setContentsMargins(8, 10, 8, 14);
    navLayout->setSpacing(2);
    navLayout->addStretch(1);
    scrollArea->setWidget(navContent);

    auto *navPanelLayout = new QVBoxLayout(navPanel);
    navPanelLayout->setContentsMargins(0, 0, 0, 0);
    navPanelLayout->setSpacing(0);
    navPanelLayout->addWidget(scrollArea);

    pages = new QStackedWidget(central);
    rootLayout->addWidget(navPanel, 0);
    rootLayout->addWidget(pages, 1);
    setCentralWidget(central);

    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    connect(buttonGroup, &QButtonGroup::idClicked, this, &MainWindow::onNavButtonClicked);
}

void MainWindow::addGroup(const QString &title)
{
    auto *label = new QLabel(title);
    label->setObjectName(QStringLiteral("navGroup"));
    insertNavItem(label);
}

Page *MainWindow::addPageImpl(Page *page)
{
    const int index = pages->count();
    pages->addWidget(page);

    auto *button = new QPushButton(page->title());
    button->setCheckable(true);
    button->setObjectName(QStringLiteral("navButton"));
    buttonGroup->addButton(button, index);
    insertNavItem(button);

    if (index == 0) {
        button->setChecked(true);
        pages->setCurrentIndex(0);
    }
    return page;
}

void MainWindow::insertNavItem(QWidget *item)
{
    // Always just above the trailing stretch, so items stack from the top.
    navLayout->insertWidget(navLayout->count() - 1, item);
}

void MainWindow::onNavButtonClicked(int id)
{
    if (id >= 0 && id < pages->count())
        pages->setCurrentIndex(id);
}
