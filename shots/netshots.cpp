// Pictures of the network pages at the window's designed size, for docs/network:
//   zelvarix_netshots <output-dir>
// Meant for run-with-test-dns.sh: it makes loopback drop echo requests, listens
// on loopback's port 443 and asks the test zone, none of which may touch the
// machine's own network. Ping and traceroute are stand-ins that print captures.
#include "MainWindow.h"
#include "PageList.h"
#include "QtRussian.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

bool writeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    const QByteArray script = "#!/bin/sh\n" + body;
    return f.open(QIODevice::WriteOnly) && f.write(script) == script.size()
        && f.setPermissions(f.permissions() | QFile::ExeOwner);
}

bool setEchoIgnored(bool ignored)
{
    QFile f(QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all"));
    return f.open(QIODevice::WriteOnly) && f.write(ignored ? "1\n" : "0\n") == 2;
}

// The window's pages, reached through their navigation buttons.
struct Window
{
    MainWindow &window;
    QStackedWidget &stack;
    QButtonGroup &group;

    QWidget *show(int index)
    {
        group.button(index)->click();
        return stack.widget(index);
    }
    // Shows the page, types `host` into its `field` and clicks its run
    // button, which is returned.
    QPushButton *run(int index, const char *field, const QString &host)
    {
        QWidget *page = show(index);
        auto *button = page->findChild<QPushButton *>(QStringLiteral("primaryButton"));
        page->findChild<QLineEdit *>(QLatin1String(field))->setText(host);
        button->click();
        return button;
    }
    bool save(const QString &path) { return window.grab().save(path); }
};

bool fail(const char *what)
{
    std::fprintf(stderr, "zelvarix_netshots: %s\n", what);
    return false;
}

bool waitEnabled(QAbstractButton *button, int ms)
{
    return QTest::qWaitFor([button] { return button->isEnabled(); }, ms);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's own texts (the resolver's errors) as the application shows them.
    const testsupport::QtRussian russian;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pictures of the network pages"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("dir"), QStringLiteral("where the pictures go"));
    parser.process(app);
    const QString outDir = parser.positionalArguments().value(0, QStringLiteral("."));
    QDir().mkpath(outDir);

    // The trace page finds its program when the window is made; ping is
    // looked up at each run, so its stand-in comes after the site check.
    QTemporaryDir fakes;
    const QString data = QStringLiteral(ZELVARIX_TEST_DATA);
    if (!writeScript(fakes.filePath(QStringLiteral("traceroute")),
                     QStringLiteral("head -n 4 '%1/traceroute-silent-hop.txt'\nsleep 60\n").arg(data).toUtf8()))
        return fail("cannot write the stand-in traceroute"), 1;
    qputenv("PATH", fakes.path().toLocal8Bit() + ':' + qgetenv("PATH"));

    MainWindow window;
    populateMainWindow(window);
    window.resize(820, 580);
    window.show();
    QTest::qWait(300);
    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();
    if (!stack || !group)
        return fail("no pages"), 1;
    Window w{window, *stack, *group};

    // A host that drops ping while its web server answers.
    QTcpServer web;
    if (!setEchoIgnored(true) || !web.listen(QHostAddress::LocalHost, 443))
        return fail("cannot drop echo requests or listen on 443: run in a network namespace"), 1;
    if (!waitEnabled(w.run(0, "addressEdit", QStringLiteral("127.0.0.1")), 30000) || !w.save(outDir + QStringLiteral("/sitecheck-drops-ping.png")))
        return fail("site check"), 1;
    setEchoIgnored(false);

    // Ping: a capture with three lost replies, printed a line at a time.
    if (!writeScript(fakes.filePath(QStringLiteral("ping")),
                     QStringLiteral("while IFS= read -r line; do echo \"$line\"; sleep 0.05; done < '%1/linux-partial-loss.txt'\n")
                         .arg(data).toUtf8()))
        return fail("cannot write the stand-in ping"), 1;
    if (!waitEnabled(w.run(1, "input", QStringLiteral("192.0.2.10")), 30000) || !w.save(outDir + QStringLiteral("/ping-statistics.png")))
        return fail("ping"), 1;

    // DNS: every type of the test zone's apex.
    w.stack.widget(2)->findChild<QCheckBox *>()->setChecked(true);
    if (!waitEnabled(w.run(2, "input", QStringLiteral("zelvarix.test")), 30000) || !w.save(outDir + QStringLiteral("/dns-all-types.png")))
        return fail("DNS"), 1;

    // Trace: the hop table while the trace still runs.
    QPushButton *traceButton = w.run(3, "input", QStringLiteral("10.91.4.2"));
    QTest::qWait(1500);
    if (traceButton->isEnabled() || !w.save(outDir + QStringLiteral("/trace-hops.png")))
        return fail("trace"), 1;
    // Stopped, so that the stand-in does not outlive the window.
    w.stack.widget(3)->findChild<QPushButton *>(QStringLiteral("secondaryButton"))->click();
    waitEnabled(traceButton, 10000);
    return 0;
}
