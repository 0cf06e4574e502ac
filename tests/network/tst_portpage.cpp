#include "DesignWindow.h"
#include "NetworkIsolation.h"
#include "PageKit.h"
#include "PortPage.h"
#include "QtRussian.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

using testsupport::hasCyrillic;
using testsupport::QtRussian;

namespace {

const QString kOpen = QStringLiteral(
    "<span style='font-size:17pt; font-weight:600; color:#2e7d32;'>🟢 Порт открыт</span>"
    "<br/>Соединение установлено.");
const QString kNoAnswer = QStringLiteral(
    "<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Порт закрыт или недоступен</span>"
    "<br/>Время ожидания ответа истекло.");

QString closedHtml(const QString &reason)
{
    return QStringLiteral(
               "<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Порт закрыт или недоступен</span>"
               "<br/>")
        + reason;
}

// A name that does not resolve: no port was tried.
QString notFoundHtml(const QString &reason)
{
    return QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Узел не найден</span>"
                          "<br/>")
        + reason;
}

// The resolver of the test zone forwards slow.test to this port (data/dns-zone.conf).
constexpr quint16 kSilentResolverPort = 5354;

struct PortPageUi
{
    PortPage page;
    QLineEdit *host = page.findChild<QLineEdit *>(QStringLiteral("input"));
    QSpinBox *port = page.findChild<QSpinBox *>();
    QPushButton *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    QLabel *result = page.findChild<QLabel *>(QStringLiteral("resultLabel"));
    QTimer *timer = page.findChild<QTimer *>();

    void check(const QString &hostText, int portNumber)
    {
        host->setText(hostText);
        port->setValue(portNumber);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool inputsEnabled() const
    {
        return host->isEnabled() && port->isEnabled() && button->isEnabled();
    }
    bool inputsDisabled() const
    {
        return !host->isEnabled() && !port->isEnabled() && !button->isEnabled();
    }
};

// Keeps an object alive past its deleteLater(), the window in which a late
// signal of a finished check's socket can still arrive.
class DeletionHold : public QObject
{
public:
    bool requested = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        requested = true;
        return true;
    }
};

// A port on 127.0.0.1 that nothing listens on: in the test's own network
// namespace no other program can take it in the meantime.
quint16 closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Qt's error text for a connection attempt to host:port, asked without the page.
QString socketError(const QString &host, quint16 port)
{
    QTcpSocket socket;
    QSignalSpy failed(&socket, &QTcpSocket::errorOccurred);
    socket.connectToHost(host, port);
    if (failed.isEmpty() && !failed.wait(10000))
        return QString();
    return socket.errorString();
}

// A port that drops connection requests unanswered: a listener that never
// accepts, its accept queue of one place taken by a filler connection.
class SilentPort
{
public:
    bool open()
    {
        server.setListenBacklogSize(0);
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        server.pauseAccepting();
        filler.connectToHost(QHostAddress::LocalHost, server.serverPort());
        return filler.waitForConnected(3000);
    }
    quint16 port() const { return server.serverPort(); }

private:
    QTcpServer server;
    QTcpSocket filler;
};

// The page with its list controls.
struct PortListUi : PortPageUi
{
    QLineEdit *list = page.findChild<QLineEdit *>(QStringLiteral("portList"));
    QPushButton *listButton = page.findChild<QPushButton *>(QStringLiteral("portListButton"));
    QPushButton *stop = page.findChild<QPushButton *>(QStringLiteral("portListStop"));
    QLabel *hint = page.findChild<QLabel *>(QStringLiteral("portListHint"));
    StatusLine *status = page.findChild<StatusLine *>(QStringLiteral("portListStatus"));
    QTableWidget *table = page.findChild<QTableWidget *>(QStringLiteral("portTable"));

    bool found() const { return host && port && button && list && listButton && stop && hint && status && table; }
    void checkList(const QString &hostText, const QString &ports)
    {
        host->setText(hostText);
        list->setText(ports);
        QTest::mouseClick(listButton, Qt::LeftButton);
    }
    // Every input off and only "Остановить" on, or the reverse.
    bool listRunning() const
    {
        return inputsDisabled() && !list->isEnabled() && !listButton->isEnabled() && stop->isEnabled();
    }
    bool listIdle() const
    {
        return inputsEnabled() && list->isEnabled() && listButton->isEnabled() && !stop->isEnabled();
    }
    // The table as shown, one "port|service|state|reason" line a row.
    QStringList rows() const
    {
        QStringList lines;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("<none>"));
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    QStringList column(int index) const
    {
        QStringList cells;
        for (int row = 0; row < table->rowCount(); ++row)
            cells << table->item(row, index)->text();
        return cells;
    }
    int sockets() const { return static_cast<int>(page.findChildren<QTcpSocket *>().size()); }
    void clickHeader(int section)
    {
        QHeaderView *header = table->horizontalHeader();
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
};

const QString kOpenRow = QStringLiteral("открыт|Соединение установлено.");
const QString kClosedRow = QStringLiteral("закрыт|Соединение отклонено.");
const QString kSilentRow = QStringLiteral("нет ответа|Время ожидания ответа истекло.");

} // namespace

class TestPortPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void typedPortIsCorrectedVisibly_data();
    void typedPortIsCorrectedVisibly();
    void blankHostStartsNothing_data();
    void blankHostStartsNothing();
    void listeningPortIsOpen_data();
    void listeningPortIsOpen();
    void refusedConnection();
    void unresolvableName_data();
    void unresolvableName();
    void noAnswerTimesOut_data();
    void noAnswerTimesOut();
    void outcomesWithRussianQtTexts();
    void listFillsTableAsAnswersCome();
    void listStoppedMidRun();
    void listSecondStartWhileBusy();
    void listNotStarted_data();
    void listNotStarted();
    void listOnNamedHost_data();
    void listOnNamedHost();
    void longestListKeepsWindowResponsive();
    void resultSaysWhatItIsFor();
    void listShowsOpenPortsOnly();
    void listFitsTheLeastWindow();
    void focusComesBackAfterEitherCheck_data();
    void focusComesBackAfterEitherCheck();

private:
    QUdpSocket silentResolver;
};

void TestPortPage::initTestCase()
{
    const QString problem = networkIsolationProblem();
    if (!problem.isEmpty())
        QFAIL(qPrintable(problem));
    // Bound and never read: queries forwarded here get no answer.
    QVERIFY(silentResolver.bind(QHostAddress::LocalHost, kSilentResolverPort));
}

void TestPortPage::defaults()
{
    PortPageUi ui;
    auto *root = qobject_cast<QVBoxLayout *>(ui.page.layout());
    QCOMPARE(root->itemAt(2)->layout()->spacing(), 10);
    QCOMPARE(root->itemAt(3)->widget(), ui.result);
    QCOMPARE(root->stretch(3), 1);

    QVERIFY(ui.host);
    QCOMPARE(ui.host->placeholderText(), QStringLiteral("Введите IP или домен"));
    QVERIFY(!ui.host->isClearButtonEnabled());
    QVERIFY(ui.port);
    QVERIFY(ui.port->objectName().isEmpty());
    QCOMPARE(ui.port->value(), 80);
    QCOMPARE(ui.port->minimum(), 1);
    QCOMPARE(ui.port->maximum(), 65535);
    QCOMPARE(ui.port->minimumWidth(), 110);
    QCOMPARE(ui.port->maximumWidth(), 110);
    QVERIFY(ui.button);
    QCOMPARE(ui.button->text(), QStringLiteral("Проверить"));
    QVERIFY(ui.inputsEnabled());
    QVERIFY(ui.result);
    QCOMPARE(ui.result->text(), QStringLiteral("Здесь будет показан результат."));
    QCOMPARE(ui.result->textFormat(), Qt::RichText);
    QVERIFY(ui.result->wordWrap());
    QCOMPARE(ui.result->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(ui.timer);
    QVERIFY(ui.timer->isSingleShot());
    QCOMPARE(ui.timer->interval(), 4000);
    QVERIFY(!ui.timer->isActive());

    // The spin box keeps the port in range, whatever is typed.
    for (const char *typed : {"0", "65536", "99999"}) {
        ui.port->setValue(80);
        QTest::keyClick(ui.port, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ui.port, QString::fromLatin1(typed));
        QTest::keyClick(ui.port, Qt::Key_Return);
        QVERIFY2(ui.port->value() >= 1 && ui.port->value() <= 65535, typed);
    }

    // Enter in the host field starts nothing.
    ui.host->setText(QStringLiteral("127.0.0.1"));
    QTest::keyClick(ui.host, Qt::Key_Return);
    QCOMPARE(ui.result->text(), QStringLiteral("Здесь будет показан результат."));
    QVERIFY(ui.page.findChildren<QTcpSocket *>().isEmpty());
}

void TestPortPage::typedPortIsCorrectedVisibly_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("hint");

    const QString range = QStringLiteral("от 1 до 65535");
    QTest::newRow("443: taken as typed") << QStringLiteral("443") << 443 << range;
    QTest::newRow("0: corrected to 1") << QStringLiteral("0") << 1 << QStringLiteral("от 1 до 65535: 0 исправлено на 1");
    QTest::newRow("65536: corrected to 65535")
        << QStringLiteral("65536") << 65535 << QStringLiteral("от 1 до 65535: 65536 исправлено на 65535");
    QTest::newRow("99999: corrected to 65535")
        << QStringLiteral("99999") << 65535 << QStringLiteral("от 1 до 65535: 99999 исправлено на 65535");
}

// The range is shown, and a port out of it is corrected in plain view
// instead of losing a digit or going back to the old number unsaid.
void TestPortPage::typedPortIsCorrectedVisibly()
{
    QFETCH(QString, keys);
    QFETCH(int, port);
    QFETCH(QString, hint);

    PortPageUi ui;
    auto *rangeHint = ui.page.findChild<QLabel *>(QStringLiteral("rangeHint"));
    QVERIFY(ui.port && rangeHint);
    QCOMPARE(rangeHint->text(), QStringLiteral("от 1 до 65535"));
    QCOMPARE(ui.port->toolTip(), QStringLiteral("от 1 до 65535"));
    QTest::keyClick(ui.port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ui.port, keys);
    QTest::keyClick(ui.port, Qt::Key_Return);
    QCOMPARE(ui.port->value(), port);
    QCOMPARE(rangeHint->text(), hint);
}

void TestPortPage::blankHostStartsNothing_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces and tab") << QStringLiteral("  \t ");
}

void TestPortPage::blankHostStartsNothing()
{
    QFETCH(QString, host);
    PortPageUi ui;
    ui.check(host, 80);
    QCOMPARE(ui.result->text(), QStringLiteral("<span style='color:#c62828;'>Укажите хост.</span>"));
    QVERIFY(ui.inputsEnabled());
    QVERIFY(!ui.timer->isActive());
    QVERIFY(ui.page.findChildren<QTcpSocket *>().isEmpty());
}

void TestPortPage::listeningPortIsOpen_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("address") << QStringLiteral("127.0.0.1");
    QTest::newRow("address with spaces") << QStringLiteral("  127.0.0.1 ");
    QTest::newRow("name from the resolver") << QStringLiteral("multi.zelvarix.test");
}

void TestPortPage::listeningPortIsOpen()
{
    QFETCH(QString, host);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::AnyIPv4));

    PortPageUi ui;
    ui.check(host, server.serverPort());
    QCOMPARE(ui.result->text(), QStringLiteral("⏳ Проверка %1:%2 ...")
                                    .arg(host.trimmed(), QString::number(server.serverPort())));
    QVERIFY(ui.inputsDisabled());
    QVERIFY(ui.timer->isActive());

    QTRY_COMPARE_WITH_TIMEOUT(ui.result->text(), kOpen, 3000);
    QVERIFY(ui.inputsEnabled());
    QVERIFY(!ui.timer->isActive());
    QTRY_VERIFY(server.hasPendingConnections());
    // The page drops its socket once the outcome is known.
    QTRY_VERIFY(ui.page.findChildren<QTcpSocket *>().isEmpty());
}

void TestPortPage::refusedConnection()
{
    const quint16 port = closedPort();
    QVERIFY(port != 0);

    PortPageUi ui;
    ui.check(QStringLiteral("127.0.0.1"), port);
    const QString refused = closedHtml(QStringLiteral("Соединение отклонено."));
    QTRY_COMPARE_WITH_TIMEOUT(ui.result->text(), refused, 3000);
    QVERIFY(ui.inputsEnabled());

    // However the timer ended, its end leaves the outcome alone.
    QTRY_VERIFY_WITH_TIMEOUT(!ui.timer->isActive(), 5000);
    QCOMPARE(ui.result->text(), refused);
    QVERIFY(ui.inputsEnabled());

    // A new check can start at once.
    ui.check(QStringLiteral("127.0.0.1"), port);
    QVERIFY(ui.inputsDisabled());
    QTRY_COMPARE_WITH_TIMEOUT(ui.result->text(), refused, 3000);
}

void TestPortPage::unresolvableName_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("name unknown to the resolver") << QStringLiteral("nosuch.zelvarix.test");
    QTest::newRow("markup in the name") << QStringLiteral("<b>no&such</b>.zelvarix.test");
}

void TestPortPage::unresolvableName()
{
    QFETCH(QString, host);
    const QString qtError = socketError(host, 80);
    QVERIFY2(!qtError.isEmpty(), "the name must not resolve");
    for (const char *word : {"refused", "timeout", "timed out"})
        QVERIFY(!qtError.contains(QLatin1String(word), Qt::CaseInsensitive));

    PortPageUi ui;
    ui.check(host, 80);
    QCOMPARE(ui.result->text(), QStringLiteral("⏳ Проверка %1:80 ...").arg(host.toHtmlEscaped()));
    QTRY_VERIFY_WITH_TIMEOUT(ui.result->text().startsWith(notFoundHtml(QString())), 3000);
    QVERIFY(ui.inputsEnabled());
    // Said once: Qt's own "Host not found" gives way to what to check.
    const QString text = ui.result->text();
    QCOMPARE(text.count(QStringLiteral("Узел не найден"), Qt::CaseInsensitive), 1);
    QCOMPARE(text.count(QStringLiteral("Host not found"), Qt::CaseInsensitive), 0);
    QVERIFY2(text.size() > notFoundHtml(QString()).size(), qPrintable(text));
}

void TestPortPage::noAnswerTimesOut_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("silentPort");

    QTest::newRow("port that drops connection requests") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("name that resolves too slowly") << QStringLiteral("host.slow.test") << false;
}

void TestPortPage::noAnswerTimesOut()
{
    QFETCH(QString, host);
    QFETCH(bool, silentPort);

    // A listener that never accepts, with an accept queue of one place taken
    // by a filler connection: the kernel drops every further SYN unanswered.
    QTcpServer server;
    server.setListenBacklogSize(0);
    QVERIFY(server.listen(QHostAddress::LocalHost));
    server.pauseAccepting();
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(filler.waitForConnected(3000));
    const quint16 port = silentPort ? server.serverPort() : closedPort();

    PortPageUi ui;
    ui.check(host, port);
    QVERIFY(ui.inputsDisabled());
    auto *socket = ui.page.findChild<QTcpSocket *>();
    QVERIFY(socket);
    DeletionHold hold;
    socket->installEventFilter(&hold);

    QTRY_COMPARE_WITH_TIMEOUT(ui.result->text(), kNoAnswer, 6000);
    QVERIFY(ui.inputsEnabled());
    QTRY_VERIFY(hold.requested);

    // Signals the finished socket emits before its deletion change nothing.
    emit socket->connected();
    emit socket->errorOccurred(QAbstractSocket::ConnectionRefusedError);
    QCOMPARE(ui.result->text(), kNoAnswer);
    QVERIFY(ui.inputsEnabled());
    QVERIFY(!ui.timer->isActive());
    delete socket;
}

// With Qt's Russian translation installed, a refused connection still gives
// the fixed reason, and an unknown name shows Qt's text, now in Russian.
void TestPortPage::outcomesWithRussianQtTexts()
{
    const quint16 port = closedPort();
    QVERIFY(port != 0);
    const QString host = QStringLiteral("nosuch.zelvarix.test");
    const QString english = socketError(host, 80);

    QString refusedText;
    QString notFound;
    QString refusedShown;
    QString notFoundShown;
    {
        const QtRussian russian;
        QVERIFY(russian.isInstalled());
        refusedText = socketError(QStringLiteral("127.0.0.1"), port);
        notFound = socketError(host, 80);
        PortPageUi ui;
        ui.check(QStringLiteral("127.0.0.1"), port);
        QTRY_VERIFY_WITH_TIMEOUT(ui.inputsEnabled(), 3000);
        refusedShown = ui.result->text();
        ui.check(host, 80);
        QTRY_VERIFY_WITH_TIMEOUT(ui.inputsEnabled(), 3000);
        notFoundShown = ui.result->text();
    }

    // Qt's own texts are Russian now; the English words the reason was once
    // read from are gone from them.
    for (const QString &text : {refusedText, notFound}) {
        QVERIFY2(hasCyrillic(text), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("refused"), Qt::CaseInsensitive), qPrintable(text));
    }
    QVERIFY(notFound != english);
    QCOMPARE(refusedShown, closedHtml(QStringLiteral("Соединение отклонено.")));
    // Qt's Russian "Узел не найден" is the heading's own words: said once.
    QCOMPARE(notFoundShown, notFoundHtml(QStringLiteral("Проверьте, правильно ли написано имя.")));
}

// Open, refused and silent ports of one list: the quick answers are in the
// table while the silent one is still waited for, each row with its service
// name, and the table sorts by any column.
void TestPortPage::listFillsTableAsAnswersCome()
{
    // The namespace is the test's own: well-known ports are free to take.
    QTcpServer ssh;
    QVERIFY(ssh.listen(QHostAddress::LocalHost, 22));
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::AnyIPv4));
    SilentPort silent;
    QVERIFY(silent.open());
    const quint16 closed = closedPort();
    QVERIFY(closed != 0);

    PortListUi ui;
    QVERIFY(ui.found());
    QElapsedTimer clock;
    clock.start();
    ui.checkList(QStringLiteral("127.0.0.1"),
                 QStringLiteral("%1, 25, 22 %2;%3").arg(silent.port()).arg(other.serverPort()).arg(closed));
    QVERIFY(ui.listRunning());
    QVERIFY(ui.status->fullText().startsWith(QStringLiteral("⏳ 0 из 5")));

    std::vector<std::pair<quint16, QString>> quick = {{22, QStringLiteral("22|SSH|") + kOpenRow},
                                                      {25, QStringLiteral("25|SMTP|") + kClosedRow},
                                                      {other.serverPort(), QStringLiteral("%1||").arg(other.serverPort()) + kOpenRow},
                                                      {closed, QStringLiteral("%1||").arg(closed) + kClosedRow}};
    std::sort(quick.begin(), quick.end());
    QStringList expected;
    for (const auto &row : quick)
        expected << row.second;
    QTRY_COMPARE_WITH_TIMEOUT(ui.rows(), expected, 2000);
    QVERIFY(ui.listRunning());
    QCOMPARE(ui.status->fullText(), QStringLiteral("⏳ 4 из 5 · открыто 2 · закрыто 2 · нет ответа 0"));
    QCOMPARE(ui.sockets(), 1);

    quick.emplace_back(silent.port(), QStringLiteral("%1||").arg(silent.port()) + kSilentRow);
    std::sort(quick.begin(), quick.end());
    expected.clear();
    for (const auto &row : quick)
        expected << row.second;
    QTRY_COMPARE_WITH_TIMEOUT(ui.rows(), expected, 6000);
    // The silent port was given its whole bound.
    QVERIFY2(clock.elapsed() >= 3900, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY(ui.listIdle());
    QCOMPARE(ui.status->fullText(), QStringLiteral("Готово: 5 из 5 · открыто 2 · закрыто 2 · нет ответа 1"));
    QTRY_COMPARE(ui.sockets(), 0);
    QVERIFY(ssh.hasPendingConnections() || ssh.waitForNewConnection(1000));
    // The single check's area is left alone.
    QCOMPARE(ui.result->text(), QStringLiteral("Здесь будет показан результат."));

    // By state: open, closed, no answer; a second click turns the order round.
    ui.clickHeader(2);
    QCOMPARE(ui.column(2), QStringList({QStringLiteral("открыт"), QStringLiteral("открыт"), QStringLiteral("закрыт"),
                                        QStringLiteral("закрыт"), QStringLiteral("нет ответа")}));
    ui.clickHeader(2);
    QCOMPARE(ui.column(2).first(), QStringLiteral("нет ответа"));
    QCOMPARE(ui.column(2).last(), QStringLiteral("открыт"));
    // By port, as numbers: 25 comes before the five-digit ports.
    ui.clickHeader(0);
    QStringList ports = ui.column(0);
    QStringList sorted = ports;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    if (ports.first() != sorted.first())
        std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(ports, sorted);
}

// "Остановить" drops every attempt at once, keeps the rows already in, and
// nothing arrives afterwards; the attempts ran at most 64 at a time.
void TestPortPage::listStoppedMidRun()
{
    QTcpServer open;
    QVERIFY(open.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<SilentPort>> silent;
    QStringList ports = {QString::number(open.serverPort())};
    for (int i = 0; i < 70; ++i) {
        silent.push_back(std::make_unique<SilentPort>());
        QVERIFY(silent.back()->open());
        ports << QString::number(silent.back()->port());
    }

    PortListUi ui;
    QVERIFY(ui.found());
    ui.checkList(QStringLiteral("127.0.0.1"), ports.join(QStringLiteral(", ")));
    QTRY_COMPARE_WITH_TIMEOUT(ui.table->rowCount(), 1, 2000);
    QCOMPARE(ui.rows().first(), QStringLiteral("%1||").arg(open.serverPort()) + kOpenRow);
    QTest::qWait(300);
    QCOMPARE(ui.sockets(), 64);
    QVERIFY(ui.listRunning());

    QTest::mouseClick(ui.stop, Qt::LeftButton);
    QVERIFY(ui.listIdle());
    QCOMPARE(ui.status->fullText(), QStringLiteral("Остановлено: 1 из 71 · открыто 1 · закрыто 0 · нет ответа 0"));
    QTRY_COMPARE(ui.sockets(), 0);
    // Past the bound the stopped attempts would have had.
    QTest::qWait(4500);
    QCOMPARE(ui.table->rowCount(), 1);
    QCOMPARE(ui.status->fullText(), QStringLiteral("Остановлено: 1 из 71 · открыто 1 · закрыто 0 · нет ответа 0"));
    QVERIFY(ui.listIdle());
}

// While a list runs, neither a click nor Enter starts another or the single
// check; the run goes on to its end, and a new one can start at once.
void TestPortPage::listSecondStartWhileBusy()
{
    QTcpServer open;
    QVERIFY(open.listen(QHostAddress::LocalHost));
    SilentPort silent;
    QVERIFY(silent.open());

    PortListUi ui;
    QVERIFY(ui.found());
    const QString list = QStringLiteral("%1, %2").arg(open.serverPort()).arg(silent.port());
    ui.checkList(QStringLiteral("127.0.0.1"), list);
    QTRY_COMPARE_WITH_TIMEOUT(ui.table->rowCount(), 1, 2000);

    QTest::mouseClick(ui.listButton, Qt::LeftButton);
    QTest::mouseClick(ui.button, Qt::LeftButton);
    emit ui.list->returnPressed();
    QCOMPARE(ui.table->rowCount(), 1);
    QCOMPARE(ui.sockets(), 1);
    QCOMPARE(ui.status->fullText(), QStringLiteral("⏳ 1 из 2 · открыто 1 · закрыто 0 · нет ответа 0"));
    QCOMPARE(ui.result->text(), QStringLiteral("Здесь будет показан результат."));
    QVERIFY(!ui.timer->isActive());

    QTRY_COMPARE_WITH_TIMEOUT(ui.table->rowCount(), 2, 6000);
    QTRY_VERIFY(ui.listIdle());
    QCOMPARE(ui.status->fullText(), QStringLiteral("Готово: 2 из 2 · открыто 1 · закрыто 0 · нет ответа 1"));

    // A single check holds the list back in turn.
    ui.check(QStringLiteral("127.0.0.1"), silent.port());
    QVERIFY(!ui.list->isEnabled() && !ui.listButton->isEnabled() && !ui.stop->isEnabled());
    emit ui.list->returnPressed();
    QCOMPARE(ui.table->rowCount(), 2);
    QCOMPARE(ui.sockets(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(ui.result->text(), kNoAnswer, 6000);
    QVERIFY(ui.listIdle());

    // Enter in the list field starts a fresh run.
    emit ui.list->returnPressed();
    QVERIFY(ui.listRunning());
    QVERIFY(ui.status->fullText().startsWith(QStringLiteral("⏳ ")));
    QTRY_COMPARE_WITH_TIMEOUT(ui.table->rowCount(), 1, 2000);
    QTest::mouseClick(ui.stop, Qt::LeftButton);
}

void TestPortPage::listNotStarted_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("ports");
    QTest::addColumn<QString>("problem");

    QTest::newRow("blank host") << QStringLiteral("  ") << QStringLiteral("80") << QStringLiteral("Укажите хост.");
    QTest::newRow("zero-padded address") << QStringLiteral("192.168.001.010") << QStringLiteral("80")
                                         << QStringLiteral("Адрес 192.168.001.010 записан неоднозначно: уберите ведущие нули");
    QTest::newRow("empty list") << QStringLiteral("127.0.0.1") << QString()
                                << QStringLiteral("Укажите порты, например: 22, 80, 443, 8000-8010.");
    QTest::newRow("a word") << QStringLiteral("127.0.0.1") << QStringLiteral("22, http")
                            << QStringLiteral("Непонятная запись «http»: нужен номер порта или диапазон, например 8000-8010.");
    QTest::newRow("port out of range") << QStringLiteral("127.0.0.1") << QStringLiteral("80, 65536")
                                       << QStringLiteral("Порт «65536» вне диапазона от 1 до 65535.");
    QTest::newRow("more than 1024") << QStringLiteral("127.0.0.1") << QStringLiteral("1-2000")
                                    << QStringLiteral("Слишком много портов: 2000. За один раз можно проверить не больше 1024.");
}

// A list that cannot run says why under its field, in red, and starts
// nothing; typing in the field brings the usual hint back.
void TestPortPage::listNotStarted()
{
    QFETCH(QString, host);
    QFETCH(QString, ports);
    QFETCH(QString, problem);

    PortListUi ui;
    QVERIFY(ui.found());
    const QString usual = ui.hint->text();
    QVERIFY(usual.contains(QStringLiteral("1024")));
    ui.checkList(host, ports);
    QCOMPARE(ui.hint->text(), problem);
    QCOMPARE(ui.hint->property("state").toString(), QStringLiteral("error"));
    QVERIFY(ui.listIdle());
    QCOMPARE(ui.sockets(), 0);
    QCOMPARE(ui.table->rowCount(), 0);
    QCOMPARE(ui.status->fullText(), QString());

    QTest::keyClick(ui.list, Qt::Key_End);
    QTest::keyClicks(ui.list, QStringLiteral(","));
    QCOMPARE(ui.hint->text(), usual);
    QCOMPARE(ui.hint->property("state").toString(), QString());
}

void TestPortPage::listOnNamedHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("rows");

    QTest::newRow("name with two addresses")
        << QStringLiteral("multi.zelvarix.test")
        << QStringLiteral("^Готово: 1 из 1 · открыто 1 · закрыто 0 · нет ответа 0 · 127\\.0\\.0\\.1[01]$") << 1;
    QTest::newRow("name unknown to the resolver")
        << QStringLiteral("nosuch.zelvarix.test")
        << QStringLiteral("^nosuch\\.zelvarix\\.test: Узел не найден: .+") << 0;
    QTest::newRow("name that resolves too slowly")
        << QStringLiteral("host.slow.test") << QStringLiteral("^host\\.slow\\.test: Имя не разрешилось за 4 с\\.$") << 0;
}

// A name is resolved once for the whole list; a name that does not resolve,
// or not within the bound, tries no port.
void TestPortPage::listOnNamedHost()
{
    QFETCH(QString, host);
    QFETCH(QString, status);
    QFETCH(int, rows);

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::AnyIPv4));
    PortListUi ui;
    QVERIFY(ui.found());
    ui.checkList(host, QString::number(server.serverPort()));
    QVERIFY(ui.listRunning());
    QTRY_VERIFY_WITH_TIMEOUT(ui.listIdle(), 6000);
    QVERIFY2(QRegularExpression(status).match(ui.status->fullText()).hasMatch(), qPrintable(ui.status->fullText()));
    QCOMPARE(ui.table->rowCount(), rows);
    QCOMPARE(ui.status->property("state").toString(), rows == 0 ? QStringLiteral("error") : QString());
}

// The longest list on loopback, where a refused connection fails inside
// connectToHost: answers come faster than anywhere else, and the window keeps
// its pace while 1024 rows go into the sorted table.
void TestPortPage::longestListKeepsWindowResponsive()
{
    PortListUi ui;
    QVERIFY(ui.found());
    ui.page.resize(820, 580);
    ui.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.page));

    QElapsedTimer clock;
    QTimer beat;
    beat.setInterval(5);
    qint64 last = 0;
    qint64 longest = 0;
    connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    beat.start();
    ui.checkList(QStringLiteral("127.0.0.1"), QStringLiteral("1-1024"));
    QTRY_VERIFY_WITH_TIMEOUT(ui.listIdle(), 20000);
    longest = std::max(longest, clock.elapsed() - last);
    const qint64 run = clock.elapsed();
    beat.stop();

    QCOMPARE(ui.table->rowCount(), 1024);
    QVERIFY2(ui.status->fullText().startsWith(QStringLiteral("Готово: 1024 из 1024 · ")), qPrintable(ui.status->fullText()));
    qInfo("1024 ports in %lld ms, longest pause of the event loop %lld ms", run, longest);
    // Well under a second even on a loaded machine; 50 ms is the aim.
    QVERIFY2(longest <= 200, qPrintable(QString::number(longest)));
}


// The caption under the result names the host and port it is for, and says
// so once either field asks for another.
void TestPortPage::resultSaysWhatItIsFor()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const int port = server.serverPort();
    PortPageUi ui;
    auto *caption = ui.page.findChild<ResultCaption *>(QStringLiteral("portResultCaption"));
    QVERIFY(caption);
    QVERIFY(caption->isHidden());

    ui.check(QStringLiteral("127.0.0.1 "), port);
    QTRY_COMPARE(ui.result->text(), kOpen);
    const QString subject = QStringLiteral("«127.0.0.1:%1»").arg(port);
    QVERIFY2(caption->fullText().startsWith(QStringLiteral("Результат для ") + subject + QStringLiteral(" · ")),
             qPrintable(caption->fullText()));
    QVERIFY(!caption->fullText().contains(QStringLiteral("изменён")));

    ui.port->setValue(port == 80 ? 81 : 80);
    QVERIFY(caption->fullText().endsWith(QStringLiteral(" — адрес изменён")));
    ui.port->setValue(port);
    QVERIFY(!caption->fullText().contains(QStringLiteral("изменён")));
    ui.host->setText(QStringLiteral("localhost"));
    QVERIFY(caption->fullText().endsWith(QStringLiteral(" — адрес изменён")));

    // An IPv6 address keeps its port apart.
    QTcpServer server6;
    QVERIFY(server6.listen(QHostAddress::LocalHostIPv6));
    ui.check(QStringLiteral("::1"), server6.serverPort());
    QTRY_COMPARE(ui.result->text(), kOpen);
    QVERIFY2(caption->fullText().startsWith(QStringLiteral("Результат для «[::1]:%1» · ").arg(server6.serverPort())),
             qPrintable(caption->fullText()));

    ui.check(QStringLiteral(" "), port);
    QVERIFY(caption->isHidden());
}

// "Только открытые" hides the closed and silent rows, whatever the order the
// table is sorted in; the tally keeps every count.
void TestPortPage::listShowsOpenPortsOnly()
{
    QTcpServer open;
    QVERIFY(open.listen(QHostAddress::LocalHost));
    const quint16 closed = closedPort();
    QVERIFY(closed != 0);
    PortListUi ui;
    QVERIFY(ui.found());
    auto *openOnly = ui.page.findChild<QCheckBox *>(QStringLiteral("portOpenOnly"));
    QVERIFY(openOnly);
    QCOMPARE(openOnly->text(), QStringLiteral("Только открытые"));
    QVERIFY(!openOnly->isChecked());

    auto shownStates = [&ui] {
        QStringList states;
        for (int row = 0; row < ui.table->rowCount(); ++row) {
            if (!ui.table->isRowHidden(row))
                states << ui.table->item(row, 2)->text();
        }
        return states;
    };
    ui.checkList(QStringLiteral("127.0.0.1"), QStringLiteral("%1, %2").arg(closed).arg(open.serverPort()));
    QTRY_VERIFY(ui.listIdle());
    const QString tally = ui.status->fullText();
    QVERIFY2(tally.contains(QStringLiteral("открыто 1 · закрыто 1")), qPrintable(tally));
    QCOMPARE(shownStates().size(), 2);

    openOnly->click();
    QCOMPARE(shownStates(), QStringList{QStringLiteral("открыт")});
    ui.clickHeader(2);
    ui.clickHeader(2);
    QCOMPARE(shownStates(), QStringList{QStringLiteral("открыт")});
    QCOMPARE(ui.status->fullText(), tally);
    // A new list is filtered as its rows come.
    ui.checkList(QStringLiteral("127.0.0.1"), QStringLiteral("%1, %2").arg(open.serverPort()).arg(closed));
    QTRY_VERIFY(ui.listIdle());
    QCOMPARE(ui.table->rowCount(), 2);
    QCOMPARE(shownStates(), QStringList{QStringLiteral("открыт")});
    openOnly->click();
    QCOMPARE(shownStates().size(), 2);
}

// In the window at its least size the list's placeholder is whole, the free
// height goes to the table rather than to a band under the result, and the
// list's rows stand close together.
void TestPortPage::listFitsTheLeastWindow()
{
    MainWindow window;
    QStackedWidget *stack = showDesignWindow(window);
    QVERIFY(stack);
    auto *page = qobject_cast<PortPage *>(stack->widget(4));
    QVERIFY(page);
    stack->setCurrentWidget(page);
    QTest::qWait(50);
    auto *list = page->findChild<QLineEdit *>(QStringLiteral("portList"));
    auto *result = page->findChild<QLabel *>(QStringLiteral("resultLabel"));
    auto *table = page->findChild<QTableWidget *>(QStringLiteral("portTable"));
    QVERIFY(list && result && table);

    QStyleOptionFrame option;
    option.initFrom(list);
    const QRect room = list->style()->subElementRect(QStyle::SE_LineEditContents, &option, list);
    QVERIFY2(list->fontMetrics().horizontalAdvance(list->placeholderText()) <= room.width(),
             qPrintable(QStringLiteral("%1 in %2 px").arg(list->placeholderText()).arg(room.width())));

    QVERIFY2(result->height() - result->heightForWidth(result->width()) <= 24,
             qPrintable(QStringLiteral("result %1 px high for %2 px of text").arg(result->height())
                            .arg(result->heightForWidth(result->width()))));
    QVERIFY2(table->height() >= 5 * table->verticalHeader()->defaultSectionSize(),
             qPrintable(QString::number(table->height())));
    QWidget *previous = list;
    for (const char *name : {"portListHint", "portListStatus", "portTable"}) {
        QWidget *next = page->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY(next);
        if (next->isHidden() || next->height() == 0)
            continue;
        const int gap = next->mapTo(page, QPoint(0, 0)).y() - previous->mapTo(page, QPoint(0, previous->height())).y();
        QVERIFY2(gap <= 10, qPrintable(QStringLiteral("%1 px above %2").arg(gap).arg(QString::fromLatin1(name))));
        previous = next;
    }
}

void TestPortPage::focusComesBackAfterEitherCheck_data()
{
    QTest::addColumn<bool>("list");
    QTest::newRow("single port") << false;
    QTest::newRow("list of ports") << true;
}

// Each check gives the focus back to its own field when it ends.
void TestPortPage::focusComesBackAfterEitherCheck()
{
    QFETCH(bool, list);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    PortPageUi ui;
    ui.page.show();
    ui.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ui.page));
    auto *listEdit = ui.page.findChild<QLineEdit *>(QStringLiteral("portList"));
    auto *listButton = ui.page.findChild<QPushButton *>(QStringLiteral("portListButton"));
    QVERIFY(listEdit && listButton);

    ui.host->setText(QStringLiteral("127.0.0.1"));
    ui.port->setValue(server.serverPort());
    listEdit->setText(QString::number(server.serverPort()));
    QPushButton *start = list ? listButton : ui.button;
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Space);
    QTRY_VERIFY(ui.inputsEnabled() && listButton->isEnabled());
    QCOMPARE(ui.page.focusWidget(), list ? listEdit : ui.host);
}

QTEST_MAIN(TestPortPage)
#include "tst_portpage.moc"
