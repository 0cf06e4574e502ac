#include "ApplicationIdentity.h"

#include "Identity.h"

#include <QApplication>
#include <QIcon>

void applyApplicationIdentity()
{
    QApplication::setApplicationName(QString::fromLatin1(identity::kApplicationName));
    // The same text as the window title, so the desktop shows the title as it is
    // instead of appending the display name to it.
    QApplication::setApplicationDisplayName(QString::fromUtf8(identity::kWindowTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kApplicationId));

    QIcon icon;
    for (int size : identity::kIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1-%2.png")
                         .arg(QLatin1String(identity::kApplicationId), QString::number(size)),
                     QSize(size, size));
    QApplication::setWindowIcon(icon);
}
