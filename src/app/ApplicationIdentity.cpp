#include "ApplicationIdentity.h"

#include "Identity.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <climits>

namespace {

// Title bars and task bars draw the window icon at 64 pixels at most. The
// larger sizes, for task switchers, are most of the decoding and of what goes
// to the X server when the window is made, so they follow once it is shown.
constexpr int kLargestEarlyIconSize = 64;
constexpr int kLargeIconsAfterMs = 1000;

QIcon applicationIcon(int largestSize)
{
    QIcon icon;
    for (int size : identity::kIconSizes) {
        if (size <= largestSize)
            icon.addFile(QStringLiteral(":/icons/%1-%2.png")
                             .arg(QLatin1String(identity::kApplicationId), QString::number(size)),
                         QSize(size, size));
    }
    return icon;
}

} // namespace

void applyApplicationIdentity()
{
    QApplication::setApplicationName(QString::fromLatin1(identity::kApplicationName));
    // The same text as the window title, so the desktop shows the title as it is
    // instead of appending the display name to it.
    QApplication::setApplicationDisplayName(QString::fromUtf8(identity::kWindowTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kApplicationId));

    QApplication::setWindowIcon(applicationIcon(kLargestEarlyIconSize));
    QTimer::singleShot(kLargeIconsAfterMs, qApp, [] { QApplication::setWindowIcon(applicationIcon(INT_MAX)); });
}
