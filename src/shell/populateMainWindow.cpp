#include "populateMainWindow.h"

#include "Base64Page.h"
#include "HashPage.h"
#include "MainWindow.h"
#include "PasswordPage.h"

#include <QString>

void populateMainWindow(MainWindow &window)
{
    // Each page is created without a parent; the window's page stack takes it.
    window.addGroup(QStringLiteral("🌐 Сеть"));

    window.addGroup(QStringLiteral("💻 Система"));

    window.addGroup(QStringLiteral("🔧 Инструменты"));
    window.addPageImpl(new HashPage);
    window.addPageImpl(new PasswordPage);
    window.addPageImpl(new Base64Page);
}
