#include "PingSummary.h"
#include "Colours.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <initializer_list>

namespace {

const QString kNotDetermined = QStringLiteral("—");

// Besides the plain form, current iputils puts ", +N duplicates",
// ", +N corrupted" or ", +N errors" before the loss, and prints a loss that is
// not whole with decimals ("62.5%").
const QRegularExpression &linuxSummaryRe()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d+)\\s+packets transmitted,\\s*(\\d+)\\s+received,"
                       "(?:\\s*\\+\\d+\\s+(?:duplicates|corrupted|errors),)*"
                       "\\s*(\\d+)(?:\\.\\d+)?%\\s+packet loss"),
        QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression &linuxTimeRe()
{
    static const QRegularExpression re(QStringLiteral(
        "rtt\\s+min/avg/max/mdev\\s*=\\s*(\\d+(?:\\.\\d+)?)\\s*/\\s*(\\d+(?:\\.\\d+)?)\\s*/"
        "\\s*(\\d+(?:\\.\\d+)?)\\s*/\\s*(\\d+(?:\\.\\d+)?)\\s*ms"));
    return re;
}

// Unicode word boundaries, so the Cyrillic wording is a whole word too.
const QRegularExpression &windowsReplyRe()
{
    static const QRegularExpression re(QStringLiteral("(?i)\\b(?:reply from|ответ от)\\b"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &windowsSentRe()
{
    static const QRegularExpression re(QStringLiteral("(?i)(?:sent|отправлено)\\s*=\\s*(\\d+)"));
    return re;
}

const QRegularExpression &windowsAverageRe()
{
    static const QRegularExpression re(
        QStringLiteral("(?i)(?:average|среднее)\\s*=\\s*(\\d+(?:\\.\\d+)?)"));
    return re;
}

// Windows also answers "Reply from ...: Destination host unreachable." or
// "TTL expired in transit."; only a line with a round-trip time is an echo.
bool carriesRoundTripTime(QStringView restOfLine)
{
    static const QString markers[] = {QStringLiteral("time="), QStringLiteral("time<"),
                                      QStringLiteral("время="), QStringLiteral("время<")};
    return std::any_of(std::begin(markers), std::end(markers), [restOfLine](const QString &m) {
        return restOfLine.contains(m, Qt::CaseInsensitive);
    });
}

int countEchoReplies(const QString &out)
{
    int replies = 0;
    QRegularExpressionMatchIterator it = windowsReplyRe().globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype from = m.capturedEnd(0);
        qsizetype to = out.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = out.size();
        if (carriesRoundTripTime(QStringView(out).mid(from, to - from)))
            ++replies;
    }
    return replies;
}

} // namespace

PingSummary parsePingOutput(const QString &out)
{
    PingSummary s;

    const QRegularExpressionMatch summary = linuxSummaryRe().match(out);
    if (summary.hasMatch()) {
        s.sent = summary.captured(1).toInt();
        s.received = summary.captured(2).toInt();
        s.loss = summary.captured(3).toInt();
        s.parsed = true;
    }

    const QRegularExpressionMatch time = linuxTimeRe().match(out);
    if (time.hasMatch())
        s.average = time.captured(2).toDouble();

    if (!summary.hasMatch()) {
        const int replies = countEchoReplies(out);
        const QRegularExpressionMatch sentMatch = windowsSentRe().match(out);
        const QRegularExpressionMatch averageMatch = windowsAverageRe().match(out);

        s.sent = sentMatch.hasMatch() ? sentMatch.captured(1).toInt() : 10;
        if (replies != 0)
            s.loss = lossPercent(s.sent, replies);
        if (averageMatch.hasMatch())
            s.average = averageMatch.captured(1).toDouble();
        s.parsed = replies != 0 || sentMatch.hasMatch();
        s.received = replies;
    }
    return s;
}

int lossPercent(int sent, int replies)
{
    if (sent == 0)
        return 0;
    const double percent = static_cast<double>(sent - replies) * 100.0 / sent + 0.5;
    // Clamping before the conversion gives the same result as truncating first
    // and keeps a far too large count from overflowing the int.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

PingReport describePing(const PingSummary &summary)
{
    PingReport r;
    r.available = summary.parsed && summary.received > 0;
    r.verdict = r.available ? QStringLiteral("🟢 Доступен") : QStringLiteral("🔴 Недоступен");
    r.average = summary.average >= 0 ? QString::number(summary.average, 'f', 2) : kNotDetermined;
    r.sent = summary.parsed ? QString::number(summary.sent) : kNotDetermined;
    r.received = summary.parsed ? QString::number(summary.received) : kNotDetermined;
    r.loss = summary.loss >= 0 ? QString::number(summary.loss) : kNotDetermined;
    return r;
}

QString pingReportHtml(const PingReport &report)
{
    static const QString kTemplate = QStringLiteral(
        "<div style='font-size:17pt; font-weight:600; color:%1;'>%2</div>"
        "<table style='margin-top:12px; font-size:11.5pt; color:" ZELVARIX_COLOUR_TEXT ";border-collapse:collapse;'>"
        "<tr><td style='padding:4px 24px 4px 0;'>Средний ping:</td><td>%3 ms</td></tr>"
        "<tr><td style='padding:4px 24px 4px 0;'>Отправлено пакетов:</td><td>%4</td></tr>"
        "<tr><td style='padding:4px 24px 4px 0;'>Получено пакетов:</td><td>%5</td></tr>"
        "<tr><td style='padding:4px 24px 4px 0;'>Потеря пакетов:</td><td>%6%</td></tr>"
        "</table>");
    // One pass: text put in for one placeholder is never read as another.
    const QString colour = report.available ? QStringLiteral(ZELVARIX_COLOUR_SUCCESS) : QStringLiteral(ZELVARIX_COLOUR_ERROR);
    return kTemplate.arg(colour, report.verdict, report.average, report.sent,
                         report.received, report.loss);
}

QString pingFailureReason(const QString &out, int exitCode)
{
    struct Cause
    {
        const char *reason;
        std::initializer_list<const char *> markers;
    };
    // The first cause whose wording appears wins: a name that is not found is
    // never also unreachable, and a refused socket sends nothing at all.
    static const Cause causes[] = {
        {"Узел не найден",
         {"Name or service not known",
          "No address associated with hostname", "unknown host", "could not find host",
          "не удалось обнаружить узел"}},
        {"Имя не удалось узнать: DNS-сервер не отвечает", {"Temporary failure in name resolution"}},
        {"Нет разрешения на отправку ping-запросов",
         {"Operation not permitted", "Permission denied", "Access denied", "Отказано в доступе"}},
        {"Сеть недоступна",
         {"Network is unreachable", "General failure", "Transmit failed", "Общий сбой",
          "Сбой передачи"}},
        {"Узел недоступен: маршрутизатор не знает пути к нему",
         {"Destination Host Unreachable", "Destination net unreachable", "Заданный узел недоступен",
          "Заданная сеть недоступна"}},
        {"Пакеты не дошли: истекло их время жизни (TTL)",
         {"Time to live exceeded", "TTL expired in transit", "Превышен срок жизни (TTL) при передаче",
          "Истек срок жизни (TTL) при передаче"}},
    };
    for (const Cause &cause : causes) {
        for (const char *marker : cause.markers) {
            if (out.contains(QString::fromUtf8(marker), Qt::CaseInsensitive))
                return QString::fromUtf8(cause.reason);
        }
    }
    // Both systems' `ping` end with 1 when requests went unanswered; any other
    // code means the program itself could not do its work.
    if (exitCode < 0)
        return QStringLiteral("Программа ping завершилась аварийно");
    if (exitCode > 1)
        return QStringLiteral("Программа ping сообщила об ошибке (код %1)").arg(exitCode);
    return {};
}

QString pingReasonHtml(const QString &reason)
{
    if (reason.isEmpty())
        return {};
    return QStringLiteral("<div style='margin-top:10px; font-size:12pt; color:" ZELVARIX_COLOUR_ERROR ";'>%1</div>")
        .arg(reason.toHtmlEscaped());
}
