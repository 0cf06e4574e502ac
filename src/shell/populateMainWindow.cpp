#include "populateMainWindow.h"

#include "MainWindow.h"

#include <QString>

void populateMainWindow(MainWindow &window)
{
    // Each page is created without a parent; the window's page stack takes it.
    window.addGroup(QStringLiteral("🌐 Сеть"));

    window.addGroup(QStringLiteral("💻 Система"));

    window.addGroup(QStringLiteral("🔧 Инструменты"));
}
