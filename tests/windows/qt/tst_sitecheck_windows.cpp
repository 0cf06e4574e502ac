// The site check with the system's own `ping` of loopback, start to verdict, and
// the web ports' answer beside it.
#include "NetworkPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

namespace {

constexpr int kPingMs = 30000; // ten requests one second apart, with room to spare

} // namespace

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
    auto *address = page.findChild<QLineEdit *>(QStringLiteral("addressEdit"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *result = page.findChild<QLabel *>(QStringLiteral("resultLabel"));
    QVERIFY(address && button && result);

    address->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kPingMs);

    const QString text = result->text();
    QVERIFY2(text.contains(QStringLiteral(">🟢 Доступен<")), qPrintable(text));
    for (const char *field : {"Отправлено пакетов:</td><td>10<", "Получено пакетов:</td><td>10<",
                              "Потеря пакетов:</td><td>0%<"})
        QVERIFY2(text.contains(QString::fromUtf8(field)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("🌐 Веб-сервер отвечает (порт 443, ")), qPrintable(text));
}

QTEST_MAIN(TestSiteCheckWindows)
#include "tst_sitecheck_windows.moc"
