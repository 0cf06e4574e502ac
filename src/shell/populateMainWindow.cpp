#include "populateMainWindow.h"

#include "MainWindow.h"
#include "NetworkPage.h"
#include "PingPage.h"
#include "TracePage.h"

#include <QString>

void populateMainWindow(MainWindow &window)
{
    // Each page is created without a parent; the window's page stack takes it.
    window.addGroup(QStringLiteral("🌐 Сеть"));
    window.addPageImpl(new NetworkPage);
    window.addPageImpl(new PingPage);
    window.addPageImpl(new TracePage);

    window.addGroup(QStringLiteral("💻 Система"));

    window.addGroup(QStringLiteral("🔧 Инструменты"));
}
