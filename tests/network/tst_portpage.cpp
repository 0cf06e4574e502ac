#include "NetworkIsolation.h"
#include "PortPage.h"
#include "QtRussian.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <memory>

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
    QTRY_COMPARE_WITH_TIMEOUT(ui.result->text(), notFoundHtml(qtError.toHtmlEscaped()), 3000);
    QVERIFY(ui.inputsEnabled());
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
    QCOMPARE(notFoundShown, notFoundHtml(notFound.toHtmlEscaped()));
}

QTEST_MAIN(TestPortPage)
#include "tst_portpage.moc"
