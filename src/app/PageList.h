#pragma once

class MainWindow;
class QSize;

// Adds the three navigation groups and every tool page in navigation order.
void populateMainWindow(MainWindow &window);

// The least size of the page area: the largest minimum size of any page, as
// the pages are laid out with the application's fonts and style sheet. Given
// to the window so that its minimum size is right before every page has been
// shown; a test lays out every page and compares.
QSize pageAreaMinimumSize();
