// The application exactly as qMain builds it, plus a driver that, once the
// event loop runs, opens one page, types into its input, starts its work and
// closes the window while that work is still in flight. It reports on stdout:
//   busy                   the page's work has started
//   child <pid> <name>     a process this one started, as /proc (Linux) or the
//                          process snapshot (Windows) lists it
//   closing                the window is being closed now
// Settings come from the environment: ZELVARIX_PROBE_PAGE (navigation title),
// ZELVARIX_PROBE_INPUT (text for the page's input), ZELVARIX_PROBE_CHILD=1
// (wait until the work has started a program), ZELVARIX_PROBE_LIST (a list
// of ports for the port page, started with its own button instead),
// ZELVARIX_PROBE_TICK (the object name of a check box to tick first).
#include "MainWindow.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>

#include <tlhelp32.h>
#endif

namespace {

constexpr int kPollMs = 20;
constexpr int kGiveUpMs = 20000;
// Long enough for a started program to be running and a lookup to be blocked.
constexpr int kSettleMs = 300;

void report(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

#ifdef Q_OS_WIN
QList<QByteArray> childProcesses()
{
    QList<QByteArray> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        const QByteArray name = QString::fromWCharArray(entry.szExeFile).toLower().toUtf8();
        // The console host the system gives a console program is not the page's work.
        if (entry.th32ParentProcessID == GetCurrentProcessId() && name != "conhost.exe")
            found << QByteArray::number(qulonglong(entry.th32ProcessID)) + ' ' + name;
    }
    CloseHandle(snapshot);
    return found;
}
#else
QList<QByteArray> childProcesses()
{
    QList<QByteArray> found;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().simplified().split(' ')) {
            if (pid.isEmpty())
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
            const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray("?");
            found << pid + ' ' + name;
        }
    }
    return found;
}
#endif

MainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<MainWindow *>(w))
            return window;
    return nullptr;
}

void closeWindow(MainWindow *window)
{
    for (const QByteArray &child : childProcesses())
        report("child " + child);
    report("closing");
    window->close();
}

void drive()
{
    MainWindow *window = mainWindow();
    if (!window) {
        report("error no main window");
        QCoreApplication::exit(3);
        return;
    }
    const QString title = qEnvironmentVariable("ZELVARIX_PROBE_PAGE");
    QAbstractButton *nav = nullptr;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>(QStringLiteral("navButton")))
        if (b->text() == title)
            nav = b;
    if (!nav) {
        report("error no page " + title.toUtf8());
        window->close();
        return;
    }
    nav->click();

    auto *stack = window->findChild<QStackedWidget *>();
    QWidget *page = stack ? stack->currentWidget() : nullptr;
    if (!page) {
        report("error no current page");
        window->close();
        return;
    }
    auto *input = page->findChild<QLineEdit *>(QStringLiteral("input"));
    if (!input)
        input = page->findChild<QLineEdit *>(QStringLiteral("addressEdit"));
    auto *start = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    if (qEnvironmentVariableIsSet("ZELVARIX_PROBE_LIST")) {
        auto *list = page->findChild<QLineEdit *>(QStringLiteral("portList"));
        start = page->findChild<QAbstractButton *>(QStringLiteral("portListButton"));
        if (list)
            list->setText(qEnvironmentVariable("ZELVARIX_PROBE_LIST"));
        else
            start = nullptr;
    }
    if (!input || !start) {
        report("error page has no input or start button");
        window->close();
        return;
    }
    input->setText(qEnvironmentVariable("ZELVARIX_PROBE_INPUT"));
    if (qEnvironmentVariableIsSet("ZELVARIX_PROBE_TICK")) {
        auto *box = page->findChild<QAbstractButton *>(qEnvironmentVariable("ZELVARIX_PROBE_TICK"));
        if (!box) {
            report("error page has no " + qEnvironmentVariable("ZELVARIX_PROBE_TICK").toUtf8());
            window->close();
            return;
        }
        box->setChecked(true);
    }

    const bool wantsChild = qEnvironmentVariableIntValue("ZELVARIX_PROBE_CHILD") == 1;
    auto clock = std::make_shared<QElapsedTimer>();
    auto busySince = std::make_shared<QElapsedTimer>();
    clock->start();
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        const bool busy = !start->isEnabled();
        if (busy && !busySince->isValid()) {
            busySince->start();
            report("busy");
        }
        const bool started = busy && busySince->elapsed() >= kSettleMs
            && (!wantsChild || !childProcesses().isEmpty());
        if (started || clock->elapsed() > kGiveUpMs) {
            poll->stop();
            if (!started)
                report("error the work never started");
            closeWindow(window);
        }
    });
    poll->start(kPollMs);
    // Queued, so that a page whose work keeps the GUI thread (the file hash)
    // starts it from the event loop, where the poll timer still gets its turns.
    QTimer::singleShot(0, start, &QAbstractButton::click);
}

void installDriver()
{
    QTimer::singleShot(0, qApp, drive);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installDriver)

int main(int argc, char **argv)
{
    return qMain(argc, argv);
}
