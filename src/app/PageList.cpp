#include "PageList.h"

#include "Base64Page.h"
#include "CpuUsagePage.h"
#include "DisksPage.h"
#include "DnsPage.h"
#include "HashPage.h"
#include "MainWindow.h"
#include "NetworkPage.h"
#include "PasswordPage.h"
#include "PingPage.h"
#include "PortPage.h"
#include "RamPage.h"
#include "SysInfoPage.h"
#include "TracePage.h"

#include <QSize>
#include <QString>

QSize pageAreaMinimumSize()
{
    return {561, 465};
}

void populateMainWindow(MainWindow &window)
{
    window.reservePageAreaSize(pageAreaMinimumSize());
    // Each page is created without a parent; the window's page stack takes it.
    window.addGroup(QStringLiteral("🌐 Сеть"));
    window.addPageImpl(new NetworkPage);
    window.addPageImpl(new PingPage);
    window.addPageImpl(new DnsPage);
    window.addPageImpl(new TracePage);
    window.addPageImpl(new PortPage);

    window.addGroup(QStringLiteral("💻 Система"));
    window.addPageImpl(new SysInfoPage);
    window.addPageImpl(new CpuUsagePage);
    window.addPageImpl(new RamPage);
    window.addPageImpl(new DisksPage);

    window.addGroup(QStringLiteral("🔧 Инструменты"));
    window.addPageImpl(new HashPage);
    window.addPageImpl(new PasswordPage);
    window.addPageImpl(new Base64Page);
}
