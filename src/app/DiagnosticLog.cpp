#include "DiagnosticLog.h"

#include "LogFile.h"

#include <QDir>
#include <QFile>

namespace DiagnosticLog {

QString executableDirectory(const QString &argv0)
{
    const int separator = qMax(argv0.lastIndexOf(QLatin1Char('\\')),
                               argv0.lastIndexOf(QLatin1Char('/')));
    return separator > 0 ? argv0.left(separator) : QString();
}

QByteArrayList headerLines(const QByteArray &startedAs, const QString &exeDir)
{
    const auto presence = [](bool present) {
        return QByteArray(present ? "present" : "MISSING");
    };
    return {
        QByteArray("=== Zelvarix diagnostic ===\n"),
        QByteArray("argv[0]:            ") + startedAs + '\n',
        QByteArray("exe dir:            ") + exeDir.toUtf8() + '\n',
        QByteArray("platforms dir:      ") + presence(QDir(exeDir).exists(QStringLiteral("platforms"))) + '\n',
        QByteArray("platforms\\qwindows.dll: ")
            + presence(QFile::exists(exeDir + QStringLiteral("/platforms/qwindows.dll"))) + '\n',
        QByteArray("QT_PLUGIN_PATH:     ") + QByteArray::fromStdString(platform::environmentValue("QT_PLUGIN_PATH")) + '\n',
    };
}

} // namespace DiagnosticLog
