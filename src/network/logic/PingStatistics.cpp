#include "PingStatistics.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The most requests one run is read for: `ping` numbers its requests up to
// this on Linux, and a Windows run is held to the same.
constexpr int kHighestSequence = 65535;
// A round trip longer than an hour is not one `ping` waits for.
constexpr double kLongestTimeMs = 3600.0 * 1000.0;

// A time as printed, or nothing when it is not a round trip at all (a number
// too long to be finite, negative, or longer than any wait).
std::optional<double> roundTrip(QString digits)
{
    bool ok = false;
    const double value = digits.replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0.0 || value > kLongestTimeMs)
        return std::nullopt;
    return value;
}

bool containsAny(QStringView line, std::initializer_list<QStringView> parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [line](QStringView p) { return line.contains(p, Qt::CaseInsensitive); });
}

// Linux: "icmp_seq=3" and, on an echo, "time=0.050 ms".
const QRegularExpression &linuxReplyRe()
{
    static const QRegularExpression re(
        QStringLiteral("\\bicmp_seq=(\\d{1,5})\\b(?:.*\\btime=(\\d+(?:\\.\\d+)?) ?ms)?"));
    return re;
}

const QRegularExpression &linuxTransmittedRe()
{
    static const QRegularExpression re(QStringLiteral("^(\\d+) packets transmitted,"));
    return re;
}

// Windows, English or Russian: "time=22ms", "time<1ms", "время=22мс", "время<1мс".
const QRegularExpression &windowsTimeRe()
{
    static const QRegularExpression re(
        QStringLiteral("(?:time|время)\\s*([=<])\\s*(\\d+(?:[.,]\\d+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString milliseconds(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

void PingStatisticsReader::feed(QStringView text)
{
    lines.feed(text, [this](QStringView line) { readLine(line); });
}

void PingStatisticsReader::finish()
{
    lines.finish([this](QStringView line) { readLine(line); });
}

void PingStatisticsReader::readLine(QStringView line)
{
    const QString text = line.toString();
    const QRegularExpressionMatch linux = linuxReplyRe().match(text);
    if (linux.hasMatch()) {
        const int sequence = linux.captured(1).toInt();
        if (sequence < 1 || sequence > kHighestSequence || line.contains(u"(DUP!)"))
            return;
        // `ping -O`: the request went a while ago and no reply has come yet;
        // one may still come late.
        if (line.startsWith(u"no answer yet for ")) {
            reach(sequence);
            return;
        }
        std::optional<double> time;
        if (linux.hasCaptured(2) && line.contains(u" bytes from ")) {
            time = roundTrip(linux.captured(2));
            if (!time)
                return;
        }
        answer(sequence, time);
        return;
    }
    const QRegularExpressionMatch summary = linuxTransmittedRe().match(text);
    if (summary.hasMatch()) {
        transmitted = std::min(summary.captured(1).toInt(), kHighestSequence);
        return;
    }
    if (line.startsWith(u"Reply from ", Qt::CaseInsensitive) || line.startsWith(u"Ответ от ", Qt::CaseInsensitive)) {
        // "Reply from …: Destination host unreachable." is a request without an echo.
        const QRegularExpressionMatch time = windowsTimeRe().match(text);
        std::optional<double> value;
        if (time.hasMatch()) {
            value = time.captured(1) == u"<" ? 0.0 : roundTrip(time.captured(2));
            if (!value)
                return;
        }
        addWindowsRequest(value);
        return;
    }
    if (containsAny(line, {u"Request timed out", u"Превышен интервал ожидания", u"General failure",
                           u"Общий сбой", u"Transmit failed", u"Сбой передачи"}))
        addWindowsRequest(std::nullopt);
}

// The two lists grow together, whichever form of output comes: a Windows
// line is one request with its outcome, final as it stands.
void PingStatisticsReader::addWindowsRequest(std::optional<double> time)
{
    if (requests.size() < static_cast<std::size_t>(kHighestSequence)) {
        requests.push_back(time);
        answered.push_back(true);
    }
}

void PingStatisticsReader::reach(int sequence)
{
    const auto size = static_cast<std::size_t>(sequence);
    if (requests.size() < size)
        requests.resize(size);
    answered.resize(requests.size(), false);
}

void PingStatisticsReader::answer(int sequence, std::optional<double> time)
{
    reach(sequence);
    const auto index = static_cast<std::size_t>(sequence - 1);
    // A second line for one request (an error after the echo) changes nothing.
    if (answered[index])
        return;
    answered[index] = true;
    requests[index] = time;
}

PingStatistics PingStatisticsReader::statistics() const
{
    PingStatistics s;
    s.latencies = requests;
    if (s.latencies.size() < static_cast<std::size_t>(transmitted))
        s.latencies.resize(static_cast<std::size_t>(transmitted));
    s.sent = static_cast<int>(s.latencies.size());

    double sum = 0.0;
    double steps = 0.0;
    std::optional<double> previous;
    for (const std::optional<double> &time : s.latencies) {
        if (!time)
            continue;
        ++s.received;
        sum += *time;
        s.minimum = s.received == 1 ? *time : std::min(s.minimum, *time);
        s.maximum = std::max(s.maximum, *time);
        if (previous)
            steps += std::abs(*time - *previous);
        previous = time;
    }
    // Whole percent cut down, as Windows prints it and as the site check reads
    // iputils' "62.5%": the two figures on one page agree.
    if (s.sent > 0)
        s.loss = static_cast<int>(static_cast<qint64>(s.sent - s.received) * 100 / s.sent);
    if (s.received > 0)
        s.average = sum / s.received;
    if (s.received > 1)
        s.jitter = steps / (s.received - 1);
    return s;
}

QString pingStatusText(const PingStatistics &s, bool running)
{
    if (s.sent > 0)
        return pingStatisticsText(s);
    return running ? QStringLiteral("Ожидание ответа на первый запрос…") : QStringLiteral("Запросы не отправлены");
}

QString pingStatisticsText(const PingStatistics &s)
{
    if (s.sent == 0)
        return {};
    QString text = QStringLiteral("Отправлено: %1, получено: %2, потери: %3 %")
                       .arg(s.sent).arg(s.received).arg(s.loss);
    if (s.received > 0)
        text += QStringLiteral(" · мин/сред/макс: %1/%2/%3 мс")
                    .arg(milliseconds(s.minimum), milliseconds(s.average), milliseconds(s.maximum));
    if (s.jitter >= 0)
        text += QStringLiteral(" · разброс: %1 мс").arg(milliseconds(s.jitter));
    return text;
}
