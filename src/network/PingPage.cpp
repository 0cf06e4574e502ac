#include "PingPage.h"

#include "PlatformCommands.h"

#include <QStandardPaths>

PingPage::PingPage(QWidget *parent)
    : CommandPage(QStringLiteral("Ping"),
                  QStringLiteral("Отправка ICMP-запросов к указанному адресу. Вывод обновляется в "
                                 "реальном времени."),
                  QStringLiteral("Введите IP или домен"), parent)
{
}

// Looked up on every run, so a `ping` installed meanwhile is found.
QString PingPage::program() const
{
    return QStandardPaths::findExecutable(QStringLiteral("ping"));
}

QStringList PingPage::arguments(const QString &host) const
{
    QStringList args;
    for (const std::string &arg : platform::pingArguments(host.toStdString()))
        args << QString::fromStdString(arg);
    return args;
}
