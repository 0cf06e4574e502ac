#include "Startup.h"

#include "ApplicationIdentity.h"
#include "DiagnosticLog.h"
#include "MainWindow.h"
#include "PageList.h"
#include "PlatformProcess.h"

#include <QApplication>

#include <cstdio>

namespace {

// Opened before the application object so that plug-in loading is logged too;
// never closed: the runtime closes it at exit, after the last message.
FILE *gLogFile = nullptr;

// Tearing down takes a few milliseconds unless Qt waits for a name lookup.
constexpr int kTearDownMs = 1000;

void writeLog(const QByteArray &bytes)
{
    if (!gLogFile)
        return;
    // One write per line, so lines from different threads never interleave mid-line.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), gLogFile);
    std::fflush(gLogFile);
}

void diagHandler(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    writeLog(msg.toUtf8() + '\n');
}

} // namespace

int qMain(int argc, char **argv)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QT_WARNING_POP

    QString exeDir;
    if (argc > 0 && argv[0])
        exeDir = DiagnosticLog::executableDirectory(QString::fromLocal8Bit(argv[0]));

    if (!exeDir.isEmpty()) {
        const QByteArray path = (exeDir + QStringLiteral("/Zelvarix.log")).toLocal8Bit();
        gLogFile = std::fopen(path.constData(), "wb");
        for (const QByteArray &line : DiagnosticLog::headerLines(QByteArray(argv[0]), exeDir))
            writeLog(line);
    }

    qInstallMessageHandler(diagHandler);
    QApplication app(argc, argv);
    applyApplicationIdentity();

    MainWindow window;
    populateMainWindow(window);

    window.show();
    const int exitCode = app.exec();
    // The window and its pages go first, ending every program they started.
    // Qt's own tear-down then waits for name lookups still running in its
    // resolver threads, which cannot be cancelled and may last the resolver's
    // whole time-out; a closed window must not keep the process that long.
    platform::endProcessAfter(kTearDownMs, exitCode);
    return exitCode;
}
