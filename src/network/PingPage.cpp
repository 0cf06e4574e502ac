#include "PingPage.h"

#include "ProgramCommand.h"

PingPage::PingPage(QWidget *parent)
    : CommandPage(QStringLiteral("Ping"),
                  QStringLiteral("Отправка ICMP-запросов к указанному адресу. Вывод обновляется в "
                                 "реальном времени."),
                  QStringLiteral("Введите IP или домен"), parent)
{
}

ProgramCommand PingPage::command(const QString &host) const
{
    return pingCommand(host);
}
