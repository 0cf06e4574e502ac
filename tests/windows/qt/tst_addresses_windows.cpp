// Addresses as Windows itself reads them: inet_addr, which `ping` and
// `tracert` use, takes a zero-padded part as octal and fewer parts as
// filling the rest, so such text names another host. The pages refuse it,
// and pass the plain form on.
#include "HostInput.h"

#include <QTest>

#include <winsock2.h>

class TestAddressesWindows : public QObject
{
    Q_OBJECT

private slots:
    void ambiguousAddressesAreRefused_data();
    void ambiguousAddressesAreRefused();
};

void TestAddressesWindows::ambiguousAddressesAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("systemReads"); // what inet_addr makes of it
    QTest::addColumn<bool>("refused");

    QTest::newRow("zero-padded parts") << QStringLiteral("010.010.010.010") << QStringLiteral("8.8.8.8") << true;
    QTest::newRow("zero-padded last parts") << QStringLiteral("192.168.001.010") << QStringLiteral("192.168.1.8")
                                            << true;
    QTest::newRow("two parts") << QStringLiteral("127.1") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("hexadecimal part") << QStringLiteral("0x7f.0.0.1") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("plain") << QStringLiteral("192.168.1.10") << QStringLiteral("192.168.1.10") << false;
}

void TestAddressesWindows::ambiguousAddressesAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, systemReads);
    QFETCH(bool, refused);

    const unsigned long address = inet_addr(typed.toLatin1().constData());
    QVERIFY(address != INADDR_NONE);
    in_addr read{};
    read.s_addr = address;
    QCOMPARE(QString::fromLatin1(inet_ntoa(read)), systemReads);

    for (HostUse use : {HostUse::ProgramArgument, HostUse::SocketName})
        QCOMPARE(checkHost(typed, use) == HostCheck::Invalid, refused);
    if (refused)
        QVERIFY2(hostRefusalText(typed).contains(QStringLiteral("записан неоднозначно")),
                 qPrintable(hostRefusalText(typed)));
}

QTEST_MAIN(TestAddressesWindows)
#include "tst_addresses_windows.moc"
