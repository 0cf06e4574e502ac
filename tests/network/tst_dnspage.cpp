#include "DnsPage.h"
#include "DnsWireLookup.h"
#include "NetworkIsolation.h"
#include "QtRussian.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QUdpSocket>
#include <QDnsLookup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace testsupport;

// Names of the test zone served by run-with-test-dns.sh (data/dns-zone.conf).
namespace {

constexpr int kQueryTimeoutMs = 10000;

const QString kDone = QStringLiteral("— Готово —");
const QString kSystemDescription = QStringLiteral("Запрос DNS-записей для домена через системный резолвер.");
// A loopback address where nothing listens, and one where the test holds a
// socket that never answers.
const QString kRefusingServer = QStringLiteral("127.0.0.9");
const QString kSilentServer = QStringLiteral("127.0.0.3");
const QString kZoneSoa = QStringLiteral("SOA  ns1.zelvarix.test  hostmaster.zelvarix.test  серийный 2026121301, "
                                        "обновление 3600, повтор 600, истечение 1209600, минимум 300");

// The page's widgets, found the way a user sees them.
struct DnsPageUi
{
    DnsPage page;
    QLineEdit *domain = page.findChild<QLineEdit *>(QStringLiteral("input"));
    QComboBox *type = page.findChild<QComboBox *>();
    QPushButton *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    QPlainTextEdit *output = page.findChild<QPlainTextEdit *>(QStringLiteral("output"));

    void setDomain(const QString &text)
    {
        domain->selectAll();
        if (text.isEmpty())
            QTest::keyClick(domain, Qt::Key_Delete);
        else
            QTest::keyClicks(domain, text);
    }
    void pressEnter() { QTest::keyClick(domain, Qt::Key_Return); }
    QStringList lines() const { return output->toPlainText().split(QLatin1Char('\n')); }
    bool idle() const { return button->isEnabled(); }
    QLineEdit *server = page.findChild<QLineEdit *>(QStringLiteral("dnsServerEdit"));
    QCheckBox *everyType = page.findChild<QCheckBox *>();
    QLabel *description = page.findChild<QLabel *>(QStringLiteral("description"));
};

// The test server hands out the addresses of one name in turn, so their
// order changes from query to query; this puts the record lines between the
// header and the closing lines in a fixed order.
QStringList withSortedRecords(QStringList lines)
{
    if (lines.size() > 3)
        std::sort(lines.begin() + 1, lines.end() - 2);
    return lines;
}

// What the resolver says about a name, asked without the page.
QString lookupError(QDnsLookup::Type type, const QString &name)
{
    QDnsLookup lookup(type, name);
    QSignalSpy finished(&lookup, &QDnsLookup::finished);
    lookup.lookup();
    if (!finished.wait(kQueryTimeoutMs) || lookup.error() == QDnsLookup::NoError)
        return QString();
    return lookup.errorString();
}

} // namespace

class TestDnsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void records_data();
    void records();
    void failedLookupShowsResolverError();
    void blankDomainStartsNothing_data();
    void blankDomainStartsNothing();
    void domainIsTrimmed();
    void selectorIndexIsClamped_data();
    void selectorIndexIsClamped();
    void queriesInARow();
    void enterDuringQuerySupersedesIt();
    void blankEnterDuringQueryKeepsItRunning();
    void resolverErrorInRussian();
    void supersededQueriesDoNotDelayTheNext();
    void chosenServerIsAsked_data();
    void chosenServerIsAsked();
    void badServerStartsNothing_data();
    void badServerStartsNothing();
    void unansweringServer_data();
    void unansweringServer();
    void descriptionNamesTheServerAsked();
    void queryDuringTheAnswerCheckSupersedesIt();
    void recordTextStaysOnItsLine();
    void keyboardFollowsTheRows();
    void everyTypeAtOnce();
    void everyTypeAsksTheChosenServer();

private:
    QUdpSocket silentResolver;
    QUdpSocket silentServer;
};

void TestDnsPage::initTestCase()
{
    const QString problem = networkIsolationProblem();
    if (!problem.isEmpty())
        QFAIL(qPrintable(problem));
    // The resolver of the test zone forwards slow.test here; bound and never
    // read, so queries for it get no answer.
    QVERIFY(silentResolver.bind(QHostAddress::LocalHost, 5354));
    QVERIFY(silentServer.bind(QHostAddress(kSilentServer), 53));
}

void TestDnsPage::defaults()
{
    DnsPageUi ui;
    auto *root = qobject_cast<QVBoxLayout *>(ui.page.layout());
    QCOMPARE(root->itemAt(2)->layout()->spacing(), 10);
    // The server and the every-type switch right under the query row, the output below.
    QLayout *serverRow = root->itemAt(3)->layout();
    QVERIFY(serverRow);
    QVERIFY(serverRow->indexOf(ui.server) >= 0);
    QVERIFY(serverRow->indexOf(ui.everyType) >= 0);
    QCOMPARE(root->itemAt(4)->widget(), ui.output);
    QCOMPARE(root->stretch(4), 1);
    QCOMPARE(ui.description->text(), kSystemDescription);

    QVERIFY(ui.domain);
    QCOMPARE(ui.domain->placeholderText(), QStringLiteral("Введите домен"));
    QVERIFY(ui.type);
    QVERIFY(ui.type->objectName().isEmpty());
    QStringList items;
    for (int i = 0; i < ui.type->count(); ++i) {
        items << ui.type->itemText(i);
        QVERIFY(!ui.type->itemData(i).isValid());
    }
    QCOMPARE(items, (QStringList{"A", "AAAA", "MX", "TXT", "CNAME", "NS", "SRV", "PTR"}));
    QCOMPARE(ui.type->currentIndex(), 0);
    QVERIFY(ui.button);
    QCOMPARE(ui.button->text(), QStringLiteral("Запросить"));
    QVERIFY(ui.button->isEnabled());
    QVERIFY(ui.output);
    QVERIFY(ui.output->isReadOnly());
    QCOMPARE(ui.output->maximumBlockCount(), 2000);
    QVERIFY(ui.output->toPlainText().isEmpty());
}

void TestDnsPage::records_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<bool>("serverOrder");

    QTest::newRow("A, two addresses") << "multi.zelvarix.test" << 0
        << QStringList{"A  127.0.0.10", "A  127.0.0.11"} << true;
    QTest::newRow("AAAA") << "v6.zelvarix.test" << 1 << QStringList{"AAAA  2001:db8::10"} << false;
    QTest::newRow("MX, two exchanges") << "zelvarix.test" << 2
        << QStringList{"MX  mail1.zelvarix.test  приоритет 10",
                       "MX  mail2.zelvarix.test  приоритет 20"} << false;
    QTest::newRow("TXT, one record of two strings") << "txt.zelvarix.test" << 3
        << QStringList{"TXT  first string", "TXT  second string"} << false;
    QTest::newRow("TXT in UTF-8") << "utf8.zelvarix.test" << 3 << QStringList{"TXT  привет"}
        << false;
    QTest::newRow("TXT bytes that are not UTF-8") << "latin1.zelvarix.test" << 3
        << QStringList{QStringLiteral("TXT  ok\uFFFD\uFFFDend")} << false;
    QTest::newRow("CNAME") << "alias.zelvarix.test" << 4 << QStringList{"CNAME  multi.zelvarix.test"}
        << false;
    QTest::newRow("NS") << "zelvarix.test" << 5 << QStringList{"NS  ns1.zelvarix.test"} << false;
    QTest::newRow("SRV") << "_sip._tcp.zelvarix.test" << 6
        << QStringList{"SRV  sip.zelvarix.test:5060  приоритет 10, вес 60"} << false;
    QTest::newRow("PTR of a reverse name") << "10.0.0.127.in-addr.arpa" << 7
        << QStringList{"PTR  multi.zelvarix.test"} << false;
    QTest::newRow("PTR of an IPv4 address") << "127.0.0.10" << 7
        << QStringList{"Обратное имя: 10.0.0.127.in-addr.arpa", "PTR  multi.zelvarix.test"} << false;
    // The answer holds only the alias, so the lookup succeeds without an MX record.
    QTest::newRow("alias without records of the type") << "alias.zelvarix.test" << 2
        << QStringList{} << false;
    // Qt 6.4 on Linux takes an answer without records for an invalid one; the
    // page asks again to tell them apart.
    QTest::newRow("name without records of the type") << "zelvarix.test" << 0 << QStringList{} << false;
}

void TestDnsPage::records()
{
    QFETCH(QString, domain);
    QFETCH(int, typeIndex);
    QFETCH(QStringList, records);
    QFETCH(bool, serverOrder);

    DnsPageUi ui;
    ui.type->setCurrentIndex(typeIndex);
    ui.setDomain(domain);
    QTest::mouseClick(ui.button, Qt::LeftButton);
    QVERIFY(!ui.button->isEnabled());
    QCOMPARE(ui.lines(), QStringList{
        QStringLiteral("Запрос %1 %2 ...").arg(ui.type->itemText(typeIndex), domain)});

    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    const QStringList expected = QStringList{QStringLiteral("Запрос %1 %2 ...")
                                                 .arg(ui.type->itemText(typeIndex), domain)}
        + records + QStringList{QString(), kDone};
    if (serverOrder)
        QCOMPARE(withSortedRecords(ui.lines()), expected);
    else
        QCOMPARE(ui.lines(), expected);
    QVERIFY(ui.domain->isEnabled());
    QVERIFY(ui.type->isEnabled());
}

void TestDnsPage::failedLookupShowsResolverError()
{
    const QString domain = QStringLiteral("nosuch.zelvarix.test");
    const QString resolverError = lookupError(QDnsLookup::A, domain);
    QVERIFY2(!resolverError.isEmpty(), "the test zone must not know the name");

    DnsPageUi ui;
    ui.setDomain(domain);
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    QCOMPARE(ui.lines(), (QStringList{QStringLiteral("Запрос A nosuch.zelvarix.test ..."),
                                      QStringLiteral("⚠ ") + resolverError}));
}

void TestDnsPage::blankDomainStartsNothing_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<bool>("byEnter");

    QTest::newRow("empty, button") << QString() << false;
    QTest::newRow("spaces only, button") << QStringLiteral("   ") << false;
    QTest::newRow("spaces and tab, Enter") << QStringLiteral(" \t ") << true;
}

void TestDnsPage::blankDomainStartsNothing()
{
    QFETCH(QString, domain);
    QFETCH(bool, byEnter);

    DnsPageUi ui;
    // An earlier result is replaced, not appended to.
    ui.output->setPlainText(QStringLiteral("earlier\nlines"));
    ui.domain->setText(domain);
    if (byEnter)
        ui.pressEnter();
    else
        QTest::mouseClick(ui.button, Qt::LeftButton);

    QCOMPARE(ui.output->toPlainText(), QStringLiteral("⚠ Укажите домен."));
    QVERIFY(ui.button->isEnabled());
    QVERIFY(ui.page.findChildren<QDnsLookup *>().isEmpty());
}

void TestDnsPage::domainIsTrimmed()
{
    DnsPageUi ui;
    ui.setDomain(QStringLiteral("  multi.zelvarix.test\t "));
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);

    const QStringList lines = ui.lines();
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(), QStringLiteral("Запрос A multi.zelvarix.test ..."));
    QVERIFY(lines.at(1).startsWith(QLatin1String("A  127.0.0.")));
    QVERIFY(lines.at(2).startsWith(QLatin1String("A  127.0.0.")));
    QCOMPARE(lines.mid(3), (QStringList{QString(), kDone}));
}

void TestDnsPage::selectorIndexIsClamped_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no current item reads the first type") << -1 << "ns1.zelvarix.test"
        << QStringList{"Запрос A ns1.zelvarix.test ...", "A  127.0.0.1", "", kDone};
    QTest::newRow("index past the table reads the last type") << 8 << "10.0.0.127.in-addr.arpa"
        << QStringList{"Запрос PTR 10.0.0.127.in-addr.arpa ...", "PTR  multi.zelvarix.test", "",
                       kDone};
}

void TestDnsPage::selectorIndexIsClamped()
{
    QFETCH(int, index);
    QFETCH(QString, domain);
    QFETCH(QStringList, expected);

    DnsPageUi ui;
    // Only a selector with more items than types can have an index past the table.
    ui.type->addItem(QStringLiteral("extra"));
    ui.type->setCurrentIndex(index);
    QCOMPARE(ui.type->currentIndex(), index);
    ui.setDomain(domain);
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    QCOMPARE(ui.lines(), expected);
}

void TestDnsPage::queriesInARow()
{
    DnsPageUi ui;
    const struct
    {
        int typeIndex;
        QString domain;
        QStringList expected;
    } queries[] = {
        {2, QStringLiteral("zelvarix.test"),
         {"Запрос MX zelvarix.test ...", "MX  mail1.zelvarix.test  приоритет 10",
          "MX  mail2.zelvarix.test  приоритет 20", "", kDone}},
        {0, QStringLiteral("nosuch.zelvarix.test"),
         {"Запрос A nosuch.zelvarix.test ...",
          QStringLiteral("⚠ ") + lookupError(QDnsLookup::A, QStringLiteral("nosuch.zelvarix.test"))}},
        {4, QStringLiteral("alias.zelvarix.test"),
         {"Запрос CNAME alias.zelvarix.test ...", "CNAME  multi.zelvarix.test", "", kDone}},
    };
    for (const auto &query : queries) {
        ui.type->setCurrentIndex(query.typeIndex);
        ui.setDomain(query.domain);
        QTest::mouseClick(ui.button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
        QCOMPARE(ui.lines(), query.expected);
    }
    // Every finished lookup is deleted once its result is shown.
    QTRY_VERIFY(ui.page.findChildren<QDnsLookup *>().isEmpty());
}

void TestDnsPage::enterDuringQuerySupersedesIt()
{
    DnsPageUi ui;
    ui.type->setCurrentIndex(2);
    ui.setDomain(QStringLiteral("zelvarix.test"));
    ui.pressEnter();
    QVERIFY(!ui.button->isEnabled());
    QPointer<QDnsLookup> first = ui.page.findChild<QDnsLookup *>();
    QVERIFY(first);

    // Still querying: the event loop has not run, so the first lookup cannot
    // have reported yet, although it may have finished in the background.
    ui.type->setCurrentIndex(0);
    ui.setDomain(QStringLiteral("multi.zelvarix.test"));
    ui.pressEnter();
    QVERIFY(!ui.button->isEnabled());
    QCOMPARE(ui.lines(), QStringList{QStringLiteral("Запрос A multi.zelvarix.test ...")});

    // The superseded lookup is only scheduled for deletion, and its report can
    // come first; whether it does depends on timing, so it is made to happen.
    QVERIFY(first);
    emit first->finished();
    QVERIFY(!ui.button->isEnabled());
    QCOMPARE(ui.lines(), QStringList{QStringLiteral("Запрос A multi.zelvarix.test ...")});

    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    QCOMPARE(withSortedRecords(ui.lines()), (QStringList{"Запрос A multi.zelvarix.test ...", "A  127.0.0.10",
                                      "A  127.0.0.11", "", kDone}));
    // Once the superseded lookup is gone nothing of it can turn up any more.
    QTRY_VERIFY(first.isNull());
    QTRY_VERIFY(ui.page.findChildren<QDnsLookup *>().isEmpty());
    QCOMPARE(ui.lines().size(), 5);
}

void TestDnsPage::blankEnterDuringQueryKeepsItRunning()
{
    DnsPageUi ui;
    ui.setDomain(QStringLiteral("multi.zelvarix.test"));
    ui.pressEnter();
    QVERIFY(!ui.button->isEnabled());

    ui.setDomain(QStringLiteral("  "));
    ui.pressEnter();
    QCOMPARE(ui.output->toPlainText(), QStringLiteral("⚠ Укажите домен."));
    QVERIFY(!ui.button->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    QCOMPARE(withSortedRecords(ui.lines()), (QStringList{"⚠ Укажите домен.", "A  127.0.0.10", "A  127.0.0.11", "",
                                      kDone}));
}

// With Qt's Russian translation the resolver's error comes in Russian, and
// the page shows it the same way.
void TestDnsPage::resolverErrorInRussian()
{
    const QString english = lookupError(QDnsLookup::A, QStringLiteral("nosuch.zelvarix.test"));
    const QtRussian russian;
    QVERIFY(russian.isInstalled());
    const QString translated = lookupError(QDnsLookup::A, QStringLiteral("nosuch.zelvarix.test"));

    DnsPageUi ui;
    ui.setDomain(QStringLiteral("nosuch.zelvarix.test"));
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    const QStringList lines = ui.lines();

    QVERIFY2(translated != english, qPrintable(english));
    QVERIFY2(hasCyrillic(translated), qPrintable(translated));
    QCOMPARE(lines, (QStringList{"Запрос A nosuch.zelvarix.test ...", QStringLiteral("⚠ ") + translated}));
}

// Queries for a name whose server never answers, superseded again and again,
// each held one of Qt's five resolver threads until the resolver gave up (5 s
// here), and a good query asked next queued behind all of them: 12 superseded
// queries made it wait about 10 s, 20 about 20 s. Now it waits for one
// resolver time-out at most, however many were superseded.
void TestDnsPage::supersededQueriesDoNotDelayTheNext()
{
    DnsPageUi ui;
    for (int i = 0; i < 20; ++i) {
        ui.setDomain(QStringLiteral("host%1.slow.test").arg(i));
        ui.pressEnter();
        QTest::qWait(20);
    }
    ui.setDomain(QStringLiteral("multi.zelvarix.test"));
    QElapsedTimer clock;
    clock.start();
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), 30000);
    const qint64 elapsed = clock.elapsed();
    qInfo("answered %lld ms after 20 superseded queries", elapsed);
    QCOMPARE(withSortedRecords(ui.lines()),
             (QStringList{"Запрос A multi.zelvarix.test ...", "A  127.0.0.10", "A  127.0.0.11", "", kDone}));
    QVERIFY2(elapsed < 8000, qPrintable(QString::number(elapsed)));
    // Superseded lookups are let go once their threads are free.
    QTRY_VERIFY_WITH_TIMEOUT(ui.page.findChildren<QDnsLookup *>().isEmpty(), 15000);
}

void TestDnsPage::chosenServerIsAsked_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("system resolver") << "" << "multi.zelvarix.test" << 0
                                     << QStringList{"A  127.0.0.10", "A  127.0.0.11"};
    QTest::newRow("second server") << "127.0.0.2" << "multi.zelvarix.test" << 0 << QStringList{"A  127.0.0.20"};
    QTest::newRow("second server, blanks around") << "  127.0.0.2 " << "zelvarix.test" << 2
                                                  << QStringList{"MX  mail.second.zelvarix.test  приоритет 5"};
    QTest::newRow("first server named") << "127.0.0.1" << "zelvarix.test" << 2
                                        << QStringList{"MX  mail1.zelvarix.test  приоритет 10",
                                                       "MX  mail2.zelvarix.test  приоритет 20"};
}

void TestDnsPage::chosenServerIsAsked()
{
    QFETCH(QString, server);
    QFETCH(QString, domain);
    QFETCH(int, typeIndex);
    QFETCH(QStringList, records);

    DnsPageUi ui;
    QVERIFY(ui.server);
    QCOMPARE(ui.server->placeholderText(), QStringLiteral("системный"));
    ui.server->setText(server);
    ui.type->setCurrentIndex(typeIndex);
    ui.setDomain(domain);
    QTest::mouseClick(ui.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    const QString header = QStringLiteral("Запрос %1 %2 ...").arg(ui.type->itemText(typeIndex), domain);
    QCOMPARE(withSortedRecords(ui.lines()), (QStringList{header} + records + QStringList{QString(), kDone}));
}

void TestDnsPage::badServerStartsNothing_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("message");

    const QString notServer = QStringLiteral("⚠ Некорректный адрес DNS-сервера: %1");
    const QString zeros = QStringLiteral("⚠ Адрес %1 записан неоднозначно: уберите ведущие нули");
    const QString unclear =
        QStringLiteral("⚠ Адрес %1 записан неоднозначно: нужны четыре десятичных числа от 0 до 255 через точку");
    QTest::newRow("a name") << "dns.zelvarix.test" << 0 << "multi.zelvarix.test"
                            << notServer.arg("dns.zelvarix.test");
    QTest::newRow("zone index") << "fe80::1%lo" << 0 << "multi.zelvarix.test" << notServer.arg("fe80::1%lo");
    QTest::newRow("out of range") << "256.1.1.1" << 0 << "multi.zelvarix.test"
        << QStringLiteral("⚠ Адрес 256.1.1.1 записан неверно: нужны четыре десятичных числа от 0 до 255 через точку");
    // Qt reads these as 1.2.0.3, 192.168.1.8 and 8.8.8.8.
    QTest::newRow("three parts") << "1.2.3" << 0 << "multi.zelvarix.test" << unclear.arg("1.2.3");
    QTest::newRow("server with octal-looking parts") << "192.168.001.010" << 0 << "multi.zelvarix.test"
                                                     << zeros.arg("192.168.001.010");
    QTest::newRow("server of zero-padded parts") << "010.010.010.010" << 0 << "multi.zelvarix.test"
                                                 << zeros.arg("010.010.010.010");
    QTest::newRow("server in hexadecimal") << "0x7f.0.0.1" << 0 << "multi.zelvarix.test"
                                           << unclear.arg("0x7f.0.0.1");
    // A pointer query would ask for 1.0.0.8.in-addr.arpa.
    QTest::newRow("pointer query of zero-padded parts") << "" << 7 << "010.000.000.001"
                                                        << zeros.arg("010.000.000.001");
    QTest::newRow("pointer query of a short form") << "" << 7 << "127.1" << unclear.arg("127.1");
}

void TestDnsPage::badServerStartsNothing()
{
    QFETCH(QString, server);
    QFETCH(int, typeIndex);
    QFETCH(QString, domain);
    QFETCH(QString, message);
    DnsPageUi ui;
    ui.server->setText(server);
    ui.type->setCurrentIndex(typeIndex);
    ui.setDomain(domain);
    QTest::mouseClick(ui.button, Qt::LeftButton);
    QCOMPARE(ui.lines(), QStringList{message});
    QVERIFY(ui.idle());
    QVERIFY(!ui.page.findChild<QDnsLookup *>());
    QVERIFY(!ui.page.findChild<DnsWireLookup *>());
    QCOMPARE(ui.description->text(), kSystemDescription);
}

// A server that refuses (nothing listens) or never answers reads the same,
// for one type and for all; never as an invalid reply.
void TestDnsPage::unansweringServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("everyType");

    QTest::newRow("refused, one type") << kRefusingServer << false;
    QTest::newRow("silent, one type") << kSilentServer << false;
    QTest::newRow("refused, every type") << kRefusingServer << true;
    QTest::newRow("silent, every type") << kSilentServer << true;
}

void TestDnsPage::unansweringServer()
{
    QFETCH(QString, server);
    QFETCH(bool, everyType);

    DnsPageUi ui;
    ui.server->setText(server);
    ui.everyType->setChecked(everyType);
    ui.setDomain(QStringLiteral("multi.zelvarix.test"));
    QElapsedTimer clock;
    clock.start();
    ui.pressEnter();
    QCOMPARE(ui.description->text(), QStringLiteral("Запрос DNS-записей для домена через DNS-сервер %1.").arg(server));
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), 3 * kQueryTimeoutMs);
    qInfo("%s: answered after %lld ms", qPrintable(server), clock.elapsed());

    const QString unanswered = QStringLiteral("⚠ DNS-сервер %1 не отвечает").arg(server);
    if (!everyType) {
        QCOMPARE(ui.lines(), (QStringList{"Запрос A multi.zelvarix.test ...", unanswered}));
        return;
    }
    QStringList expected{QStringLiteral("Запрос всех типов multi.zelvarix.test ...")};
    for (const char *type : {"A", "AAAA", "MX", "TXT", "NS", "CNAME", "SOA", "CAA"})
        expected << QString() << QStringLiteral("%1:").arg(QLatin1String(type)) << unanswered;
    QCOMPARE(ui.lines(), (expected + QStringList{QString(), kDone}));
}

// A new query while the page asks a silent server itself: only the new one
// is shown, and the page may go while such a question is out.
void TestDnsPage::queryDuringTheAnswerCheckSupersedesIt()
{
    {
        DnsPageUi ui;
        ui.server->setText(kSilentServer);
        ui.setDomain(QStringLiteral("multi.zelvarix.test"));
        ui.pressEnter();
        // Qt's lookup gives up first; then the page asks the server itself.
        QTRY_VERIFY_WITH_TIMEOUT(ui.page.findChild<DnsWireLookup *>(), kQueryTimeoutMs);
        QVERIFY(!ui.idle());

        ui.server->setText(QStringLiteral("127.0.0.2"));
        ui.pressEnter();
        QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
        QCOMPARE(ui.lines(), (QStringList{"Запрос A multi.zelvarix.test ...", "A  127.0.0.20", "", kDone}));
        QTRY_VERIFY(!ui.page.findChild<DnsWireLookup *>());
        QCOMPARE(ui.lines().size(), 4);
    }
    DnsPageUi closing;
    closing.server->setText(kSilentServer);
    closing.setDomain(QStringLiteral("multi.zelvarix.test"));
    closing.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(closing.page.findChild<DnsWireLookup *>(), kQueryTimeoutMs);
}

// The line under the heading names where the latest query went.
void TestDnsPage::descriptionNamesTheServerAsked()
{
    DnsPageUi ui;
    ui.server->setText(QStringLiteral(" 127.0.0.2 "));
    ui.setDomain(QStringLiteral("multi.zelvarix.test"));
    ui.pressEnter();
    QCOMPARE(ui.description->text(), QStringLiteral("Запрос DNS-записей для домена через DNS-сервер 127.0.0.2."));
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    QCOMPARE(ui.lines(), (QStringList{"Запрос A multi.zelvarix.test ...", "A  127.0.0.20", "", kDone}));

    // Typing alone changes nothing: the line tells of the query shown.
    ui.server->clear();
    QCOMPARE(ui.description->text(), QStringLiteral("Запрос DNS-записей для домена через DNS-сервер 127.0.0.2."));
    ui.pressEnter();
    QCOMPARE(ui.description->text(), kSystemDescription);
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    QCOMPARE(withSortedRecords(ui.lines()),
             (QStringList{"Запрос A multi.zelvarix.test ...", "A  127.0.0.10", "A  127.0.0.11", "", kDone}));
}

// Bytes that break a line, in a TXT string Qt's lookup reads and in a CAA
// value the page reads itself, show as \DDD: no forged "A  6.6.6.6" line.
void TestDnsPage::recordTextStaysOnItsLine()
{
    const QString txt = QStringLiteral("TXT  v=spf1 -all\\013\\010A  6.6.6.6\\000\\127");
    DnsPageUi ui;
    ui.type->setCurrentIndex(3);
    ui.setDomain(QStringLiteral("forged.zelvarix.test"));
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    QCOMPARE(ui.lines(), (QStringList{"Запрос TXT forged.zelvarix.test ...", txt, "", kDone}));

    ui.everyType->setChecked(true);
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    const QStringList lines = ui.lines();
    QVERIFY2(lines.contains(txt), qPrintable(lines.join(QLatin1Char('\n'))));
    const qsizetype caa = lines.indexOf(QStringLiteral("CAA:"));
    QVERIFY(caa > 0);
    QCOMPARE(lines.mid(caa + 1), (QStringList{"CAA  0 issue \"ca.zelvarix.test\\010A  6.6.6.6\"", "", kDone}));
    QVERIFY(!lines.contains(QStringLiteral("A  6.6.6.6")));
}

// Tab goes through the query row, then the server row, then the output;
// Space on "Все типы" turns the type selector off and on again.
void TestDnsPage::keyboardFollowsTheRows()
{
    DnsPageUi ui;
    QList<QWidget *> order;
    QWidget *widget = ui.domain;
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget;
        widget = widget->nextInFocusChain();
    } while (widget != ui.domain);
    const QList<QWidget *> expected{ui.domain, ui.type, ui.button, ui.server, ui.everyType, ui.output};
    QList<QWidget *> seen;
    for (QWidget *w : std::as_const(order)) {
        if (expected.contains(w))
            seen << w;
    }
    QCOMPARE(seen, expected);

    ui.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.page));
    ui.everyType->setFocus();
    QTest::keyClick(ui.everyType, Qt::Key_Space);
    QVERIFY(ui.everyType->isChecked());
    QVERIFY(!ui.type->isEnabled());
    QTest::keyClick(ui.everyType, Qt::Key_Space);
    QVERIFY(!ui.everyType->isChecked());
    QVERIFY(ui.type->isEnabled());

    // A query started from the button gives the focus back to the domain
    // field when its answer is in.
    ui.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ui.page));
    ui.setDomain(QStringLiteral("zelvarix.test"));
    ui.button->setFocus();
    QTest::keyClick(ui.button, Qt::Key_Space);
    QVERIFY(!ui.idle());
    QVERIFY(ui.page.focusWidget() != ui.button);
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), 15000);
    QCOMPARE(ui.page.focusWidget(), ui.domain);
}

// Each type under its own heading, in a fixed order, whatever order the
// answers came in; a type the name has no records of says so.
void TestDnsPage::everyTypeAtOnce()
{
    DnsPageUi ui;
    QVERIFY(ui.everyType);
    QCOMPARE(ui.everyType->text(), QStringLiteral("Все типы"));
    QTest::mouseClick(ui.everyType, Qt::LeftButton);
    QVERIFY(ui.everyType->isChecked());
    QVERIFY(!ui.type->isEnabled());
    ui.setDomain(QStringLiteral("zelvarix.test"));
    QTest::mouseClick(ui.button, Qt::LeftButton);
    QVERIFY(!ui.idle());
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    // The types the name has no records of say so, although Qt 6.4 on Linux
    // takes such an answer for an invalid one.
    const QString none = QStringLiteral("Записей нет.");
    // The server hands out the two CAA records in turn.
    QStringList lines = ui.lines();
    const auto caa = lines.begin() + lines.indexOf(QStringLiteral("CAA:")) + 1;
    std::sort(caa, std::min(caa + 2, lines.end()));
    QCOMPARE(lines, (QStringList{QStringLiteral("Запрос всех типов zelvarix.test ..."),
                                      "", "A:", none, "", "AAAA:", none, "", "MX:",
                                      "MX  mail1.zelvarix.test  приоритет 10", "MX  mail2.zelvarix.test  приоритет 20",
                                      "", "TXT:", none, "", "NS:", "NS  ns1.zelvarix.test", "",
                                      "CNAME:", none, "", "SOA:", kZoneSoa, "", "CAA:",
                                      "CAA  0 issue \"ca.zelvarix.test\"",
                                      "CAA  128 iodef \"mailto:security@zelvarix.test\"", "", kDone}));
    // Unticked, the selector decides again.
    QTest::mouseClick(ui.everyType, Qt::LeftButton);
    QVERIFY(ui.type->isEnabled());
}

// The types the page asks itself go to the typed server too: the second
// server has another SOA and no CAA.
void TestDnsPage::everyTypeAsksTheChosenServer()
{
    DnsPageUi ui;
    ui.server->setText(QStringLiteral("127.0.0.2"));
    ui.everyType->setChecked(true);
    ui.setDomain(QStringLiteral("zelvarix.test"));
    ui.pressEnter();
    QTRY_VERIFY_WITH_TIMEOUT(ui.idle(), kQueryTimeoutMs);
    const QStringList lines = ui.lines();
    const auto section = [&lines](const QString &heading) {
        const qsizetype at = lines.indexOf(heading);
        return at < 0 ? QStringList() : lines.mid(at + 1, lines.indexOf(QString(), at) - at - 1);
    };
    QCOMPARE(section(QStringLiteral("MX:")), QStringList{"MX  mail.second.zelvarix.test  приоритет 5"});
    QCOMPARE(section(QStringLiteral("SOA:")),
             QStringList{"SOA  ns2.zelvarix.test  admin.zelvarix.test  серийный 2026121302, обновление 7200, "
                         "повтор 900, истечение 604800, минимум 60"});
    QCOMPARE(section(QStringLiteral("CAA:")), QStringList{"Записей нет."});
    QCOMPARE(lines.last(), kDone);
}

QTEST_MAIN(TestDnsPage)
#include "tst_dnspage.moc"
