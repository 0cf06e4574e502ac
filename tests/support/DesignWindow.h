#pragma once

// The assembled window with all its pages, shown at its designed least size
// of 820 × 580, for the tests that lay every page out in it.

#include "MainWindow.h"
#include "PageList.h"

#include <QStackedWidget>
#include <QTest>

// Fills and shows `window`; its page stack, or null when the window did not
// come up with its twelve pages.
inline QStackedWidget *showDesignWindow(MainWindow &window)
{
    populateMainWindow(window);
    auto *stack = window.findChild<QStackedWidget *>();
    if (!stack || stack->count() != 12)
        return nullptr;
    window.resize(820, 580);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? stack : nullptr;
}
