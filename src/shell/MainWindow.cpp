#include "MainWindow.h"

#include "Identity.h"
#include "NavigationKeys.h"
#include "Page.h"
#include "PageStack.h"
#include "StyleSheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

QSize fittedWindowSize(const QSize &wanted, const QSize &available, const QSize &frame)
{
    const QSize room(std::max(0, available.width() - frame.width()), std::max(0, available.height() - frame.height()));
    return wanted.boundedTo(room);
}

namespace {

// Room for the title bar and borders before the system has told what they
// take: about what Windows draws at 150 %.
const QSize kFrameGuess(16, 48);

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8(identity::kWindowTitle));
    resize(820, 580);
    if (QScreen *where = screen())
        resize(fittedWindowSize(size(), where->availableGeometry().size(), kFrameGuess));
    openingSize = size();
    setStyleSheet(applicationStyleSheet());

    auto *central = new QWidget(this);
    auto *rootLayout = new QHBoxLayout(central);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    auto *navPanel = new QWidget(central);
    navPanel->setObjectName(QStringLiteral("navPanel"));
    navPanel->setFixedWidth(212);

    auto *scrollArea = navScroll = new QScrollArea(navPanel);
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

    pages = new PageStack(central);
    rootLayout->addWidget(navPanel, 0);
    rootLayout->addWidget(pages, 1);
    setCentralWidget(central);

    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    connect(buttonGroup, &QButtonGroup::idClicked, this, &MainWindow::onNavButtonClicked);

    createShortcuts();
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
    button->setToolTip(NavigationKeys::pageKeyToolTip(index));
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

void MainWindow::reservePageAreaSize(const QSize &size)
{
    pages->reserveMinimumSize(size);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!fittedOnce && !event->spontaneous()) {
        fittedOnce = true;
        fitToScreen();
    }
}

// Once shown the frame is known: what the guess got wrong is taken off, and a
// window reaching past the free area is moved back into it.
void MainWindow::fitToScreen()
{
    QScreen *where = screen();
    if (!where || isMaximized() || isFullScreen())
        return;
    const QRect available = where->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    // A size the program set itself before showing is kept as it is.
    const QSize fitted = size() == openingSize
        ? fittedWindowSize(size(), available.size(), frame).expandedTo(minimumSize())
        : size();
    if (fitted != size())
        resize(fitted);
    QRect outer = frameGeometry();
    outer.setSize(fitted + frame);
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.topLeft() != frameGeometry().topLeft())
        move(outer.topLeft());
}

void MainWindow::onNavButtonClicked(int id)
{
    if (id >= 0 && id < pages->count())
        pages->setCurrentIndex(id);
}

void MainWindow::createShortcuts()
{
    // Made before any page exists: a key whose page is never added does nothing.
    for (int index = 0;; ++index) {
        const QKeySequence key = NavigationKeys::pageKey(index);
        if (key.isEmpty())
            break;
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, index] { showPage(index); });
    }
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this), &QShortcut::activated, this,
            [this] { stepPage(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this), &QShortcut::activated, this,
            [this] { stepPage(-1); });
    // Spelled out: the platform's standard Quit key is empty on Windows.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            &QWidget::close);
}

void MainWindow::showPage(int index)
{
    // Through the button, as a click would: the button is checked and the page shown together.
    // The keyboard focus goes with it, so its mark stands on the page shown, not on the one left.
    if (QAbstractButton *button = buttonGroup->button(index)) {
        button->click();
        button->setFocus(Qt::ShortcutFocusReason);
        navScroll->ensureWidgetVisible(button);
    }
}

void MainWindow::stepPage(int step)
{
    showPage(NavigationKeys::steppedPage(pages->currentIndex(), pages->count(), step));
}
