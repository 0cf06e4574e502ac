#pragma once

class MainWindow;

// Adds the three navigation groups and every tool page in navigation order.
void populateMainWindow(MainWindow &window);
