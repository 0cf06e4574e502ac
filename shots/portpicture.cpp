// The port page's list table with open, closed and silent ports on loopback.
#include "PortPage.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

// Listens on fixed, well-known ports of 127.0.0.1, so it is meant for a
// private network namespace (unshare -rn with loopback up); where a port
// cannot be taken, the picture is left out with a note.
bool savePortListPicture(QWidget &window, QStackedWidget &stack, QButtonGroup &group, const QString &outDir)
{
    auto *page = window.findChild<PortPage *>();
    if (!page)
        return true;
    std::vector<std::unique_ptr<QTcpServer>> open;
    for (const quint16 port : {22, 80, 443, 8003}) {
        open.push_back(std::make_unique<QTcpServer>());
        if (!open.back()->listen(QHostAddress::LocalHost, port)) {
            std::fprintf(stderr, "ports picture left out: cannot listen on %u\n", unsigned(port));
            return true;
        }
    }
    // A listener that never accepts, its one-place queue taken: further
    // connection requests are dropped unanswered.
    QTcpServer silent;
    silent.setListenBacklogSize(0);
    if (!silent.listen(QHostAddress::LocalHost, 3306)) {
        std::fprintf(stderr, "ports picture left out: cannot listen on 3306\n");
        return true;
    }
    silent.pauseAccepting();
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, 3306);
    if (!filler.waitForConnected(3000))
        return false;

    group.button(stack.indexOf(page))->click();
    const auto fields = page->findChildren<QLineEdit *>();
    QLineEdit *host = page->findChild<QLineEdit *>(QStringLiteral("input"));
    QLineEdit *list = nullptr;
    for (QLineEdit *field : fields)
        if (field != host)
            list = field;
    if (!host || !list)
        return false;
    host->setText(QStringLiteral("127.0.0.1"));
    list->setText(QStringLiteral("21-23, 80, 443, 3306, 5432, 8000-8010"));
    QTest::keyClick(list, Qt::Key_Return);
    list->setCursorPosition(0);
    QTest::qWait(5000);
    return window.grab().save(outDir + QStringLiteral("/state-port-list.png"));
}
