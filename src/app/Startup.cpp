#include "Startup.h"

#include "ApplicationIdentity.h"
#include "ApplicationStyle.h"
#include "DiagnosticLog.h"
#include "LogFile.h"
#include "MainWindow.h"
#include "PageList.h"
#include "PlatformProcess.h"
#include "Translations.h"

#include <QApplication>

namespace {

// Opened before the application object so that plug-in loading is logged too;
// never closed: the system closes it at exit, after the last message.
platform::LogFile gLogFile = platform::kNoLogFile;

// Tearing down takes a few milliseconds unless Qt waits for a name lookup.
constexpr int kTearDownMs = 1000;

void writeLog(const QByteArray &bytes)
{
    // One append per line, so lines from other threads, or from another
    // instance started beside this one, never split or overwrite it.
    platform::appendToLogFile(gLogFile, bytes.constData(), static_cast<size_t>(bytes.size()));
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

    // The path as started, and not argv[0] itself: on Windows argv[0] is in
    // the ANSI code page, which loses the folder's name unless every letter
    // of it is in that code page.
    QByteArray startedAs;
    QString exeDir;
    if (argc > 0 && argv[0]) {
        startedAs = QByteArray::fromStdString(platform::startedAs(argv[0]));
        exeDir = DiagnosticLog::executableDirectory(QString::fromUtf8(startedAs));
    }

    if (!exeDir.isEmpty()) {
        const std::string path = (exeDir + QStringLiteral("/Zelvarix.log")).toStdString();
        // Emptied at every start, even with another instance still writing:
        // the latest start's header comes first, and the lines both write
        // after it are appended whole. The header goes in one append, so that
        // another start emptying the file cannot leave half of it in front,
        // and is made before the file is emptied, so that another instance
        // has next to no time to write between the two.
        const QByteArray header = DiagnosticLog::headerLines(startedAs, exeDir).join();
        gLogFile = platform::openLogFile(path);
        writeLog(header);
    }

    qInstallMessageHandler(diagHandler);
    // Before any page starts a program: a helper that loses its parent then
    // comes to this process, which ends it with its page.
    platform::inheritOrphans();
    QApplication app(argc, argv);
    installApplicationStyle();
    applyApplicationIdentity();
    Translations::installQtTranslation(app, QCoreApplication::applicationDirPath());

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
