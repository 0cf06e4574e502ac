#include "populateMainWindow.h"

#include "DnsPage.h"
#include "MainWindow.h"
#include "PortPage.h"

#include <QString>

void populateMainWindow(MainWindow &window)
{
    // Each page is created without a parent; the window's page stack takes it.
    window.addGroup(QStringLiteral("🌐 Сеть"));
    window.addPageImpl(new DnsPage);
    window.addPageImpl(new PortPage);

    window.addGroup(QStringLiteral("💻 Система"));

    window.addGroup(QStringLiteral("🔧 Инструменты"));
}
