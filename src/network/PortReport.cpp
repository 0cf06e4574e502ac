#include "PortReport.h"

#include <QCoreApplication>

namespace {

QString failedHtml(const QString &heading, const QString &reason)
{
    return QStringLiteral("<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 %1</span><br/>%2")
        .arg(heading, reason);
}

QString closedHtml(const QString &reason)
{
    return failedHtml(QStringLiteral("Порт закрыт или недоступен"), reason);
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

QString socketErrorHtml(QAbstractSocket::SocketError error, const QString &errorText)
{
    QString reason = errorText.toHtmlEscaped();
    switch (error) {
    // No port was tried: the heading says what failed.
    case QAbstractSocket::HostNotFoundError:
        return failedHtml(QStringLiteral("Узел не найден"), reason);
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionRefusedError:
        reason = QStringLiteral("Соединение отклонено.");
        break;
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
        reason = QStringLiteral("Время ожидания истекло.");
        break;
    case QAbstractSocket::NetworkError:
        // A connect() that timed out in the system is reported as a network
        // error; only its text, as Qt words it in the current language, tells
        // it from an unreachable network.
        if (errorText == QCoreApplication::translate("QNativeSocketEngine", "Connection timed out"))
            reason = QStringLiteral("Время ожидания истекло.");
        break;
    default:
        break;
    }
    return closedHtml(reason);
}

} // namespace PortReport
