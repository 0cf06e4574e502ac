#include "PortReport.h"

namespace {

QString closedHtml(const QString &reason)
{
    return QStringLiteral(
               "<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Порт закрыт или недоступен</span>"
               "<br/>%1")
        .arg(reason);
}

} // namespace

namespace PortReport {

QString emptyHostHtml()
{
    return QStringLiteral("<span style='color:#c62828;'>Укажите хост.</span>");
}

QString invalidHostHtml()
{
    return closedHtml(QStringLiteral("Некорректный адрес."));
}

QString busyHtml(const QString &host, int port)
{
    return QStringLiteral("⏳ Проверка %1:%2 ...").arg(host.toHtmlEscaped(), QString::number(port));
}

QString openHtml()
{
    return QStringLiteral(
        "<span style='font-size:17pt; font-weight:600; color:#2e7d32;'>🟢 Порт открыт</span>"
        "<br/>Соединение установлено.");
}

QString noAnswerHtml()
{
    return closedHtml(QStringLiteral("Время ожидания ответа истекло."));
}

QString socketErrorHtml(const QString &errorText)
{
    QString reason = errorText;
    if (errorText.indexOf(QLatin1String("refused"), 0, Qt::CaseInsensitive) >= 0)
        reason = QStringLiteral("Соединение отклонено.");
    else if (errorText.indexOf(QLatin1String("timeout"), 0, Qt::CaseInsensitive) >= 0
             || errorText.indexOf(QLatin1String("timed out"), 0, Qt::CaseInsensitive) >= 0)
        reason = QStringLiteral("Время ожидания истекло.");
    return closedHtml(reason.toHtmlEscaped());
}

} // namespace PortReport
