#include "PortReport.h"
#include "Colours.h"
#include "HostInput.h"

#include <QCoreApplication>

namespace {

QString failedHtml(const QString &heading, const QString &reason)
{
    return QStringLiteral("<span style='font-size:17pt; font-weight:600; color:" ZELVARIX_COLOUR_ERROR ";'>🔴 %1</span><br/>%2")
        .arg(heading, reason);
}

// Qt's own words for a name that did not resolve, in English or as translated,
// say no more than the heading.
bool repeats(const QString &errorText, const QString &heading)
{
    QString text = errorText.trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    for (const QString &same : {heading, QStringLiteral("Host not found"),
                                QCoreApplication::translate("QHostInfoAgent", "Host not found")}) {
        if (text.compare(same, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString closedHtml(const QString &reason)
{
    return failedHtml(QStringLiteral("Порт закрыт или недоступен"), reason);
}

} // namespace

namespace PortReport {

QString emptyHostHtml()
{
    return QStringLiteral("<span style='color:" ZELVARIX_COLOUR_ERROR ";'>Укажите хост.</span>");
}

QString invalidHostHtml(const QString &typed)
{
    const QString problem = dottedFormProblem(typed.trimmed());
    if (problem.isEmpty())
        return closedHtml(QStringLiteral("Некорректный адрес."));
    // No port was tried, so the heading does not say it is closed.
    return failedHtml(QStringLiteral("Адрес не проверен"), problem.toHtmlEscaped());
}

QString busyHtml(const QString &host, int port)
{
    return QStringLiteral("⏳ Проверка %1:%2 ...").arg(host.toHtmlEscaped(), QString::number(port));
}

QString openHtml()
{
    return QStringLiteral(
        "<span style='font-size:17pt; font-weight:600; color:" ZELVARIX_COLOUR_SUCCESS ";'>🟢 Порт открыт</span>"
        "<br/>Соединение установлено.");
}

QString noAnswerHtml()
{
    return closedHtml(QStringLiteral("Время ожидания ответа истекло."));
}

QString socketErrorHtml(QAbstractSocket::SocketError error, const QString &errorText)
{
    // No port was tried: the heading says what failed, and the reason adds
    // only what the heading does not say already.
    if (error == QAbstractSocket::HostNotFoundError) {
        const QString heading = QStringLiteral("Узел не найден");
        return failedHtml(heading, repeats(errorText, heading) ? QStringLiteral("Проверьте, правильно ли написано имя.")
                                                               : errorText.toHtmlEscaped());
    }
    return closedHtml(failureReason(error, errorText).toHtmlEscaped());
}

Failure failureOf(QAbstractSocket::SocketError error, const QString &errorText)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionRefusedError:
        return Failure::Refused;
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return Failure::TimedOut;
    case QAbstractSocket::NetworkError:
        // A connect() that timed out in the system is reported as a network
        // error; only its text, as Qt words it in the current language, tells
        // it from an unreachable network.
        if (errorText == QCoreApplication::translate("QNativeSocketEngine", "Connection timed out"))
            return Failure::TimedOut;
        return Failure::Other;
    default:
        return Failure::Other;
    }
}

QString failureReason(QAbstractSocket::SocketError error, const QString &errorText)
{
    switch (failureOf(error, errorText)) {
    case Failure::Refused:
        return QStringLiteral("Соединение отклонено.");
    case Failure::TimedOut:
        return QStringLiteral("Время ожидания истекло.");
    case Failure::Other:
        break;
    }
    return errorText;
}

} // namespace PortReport
