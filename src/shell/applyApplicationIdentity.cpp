#include "applyApplicationIdentity.h"

#include <QApplication>
#include <QIcon>

void applyApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("zelvarix"));
    // The same text as the window title, so the desktop shows the title as it is
    // instead of appending the display name to it.
    QApplication::setApplicationDisplayName(QStringLiteral("Набор сетевых и системных инструментов"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelvarix.Zelvarix"));

    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/org.zelvarix.Zelvarix-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}
