// The site check with the system's own `ping` of loopback, start to verdict, and
// the web ports' answer beside it.
#include "SiteCheck.h"

#include <QTcpServer>
#include <QTest>

using namespace testsupport;

class TestSiteCheckWindows : public QObject
{
    Q_OBJECT

private slots:
    void loopbackIsAvailable();
};

void TestSiteCheckWindows::loopbackIsAvailable()
{
    // A web server on loopback's port 443 (whoever holds the port, it answers).
    QTcpServer web;
    web.listen(QHostAddress::LocalHost, 443);

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QVERIFY(w.edit && w.button && w.label);

    w.edit->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(!w.button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kSiteCheckMs);

    const QString text = w.label->text();
    QVERIFY2(text.contains(QStringLiteral(">🟢 Доступен<")), qPrintable(text));
    for (const char *field : {"Отправлено пакетов:</td><td>10<", "Получено пакетов:</td><td>10<",
                              "Потеря пакетов:</td><td>0%<"})
        QVERIFY2(text.contains(QString::fromUtf8(field)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("🌐 Веб-сервер отвечает (порт 443, ")), qPrintable(text));
}

QTEST_MAIN(TestSiteCheckWindows)
#include "tst_sitecheck_windows.moc"
