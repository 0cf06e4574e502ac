#include "PingProgress.h"

#include <algorithm>

namespace {

// Longer than any line `ping` prints for one request; what is longer is not
// one of them and is not kept.
constexpr qsizetype kLongestLine = 512;

bool startsWithAny(QStringView line, std::initializer_list<QStringView> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [line](QStringView p) { return line.startsWith(p, Qt::CaseInsensitive); });
}

bool containsAny(QStringView line, std::initializer_list<QStringView> parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [line](QStringView p) { return line.contains(p, Qt::CaseInsensitive); });
}

// The number after "icmp_seq=", or 0; `ping` counts to 65535 at most.
int sequenceNumber(QStringView line)
{
    const QStringView key = u"icmp_seq=";
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return 0;
    const qsizetype from = at + key.size();
    qsizetype end = from;
    while (end < line.size() && end - from <= 5 && line.at(end).isDigit())
        ++end;
    const int number = end - from <= 5 ? line.mid(from, end - from).toInt() : 0;
    return number <= 65535 ? number : 0;
}

} // namespace

PingProgressReader::PingProgressReader()
    : lines(kLongestLine)
{
}

void PingProgressReader::feed(QStringView text)
{
    lines.feed(text, [this](QStringView line) { readLine(line); });
}

void PingProgressReader::readLine(QStringView line)
{
    // Linux: "64 bytes from …: icmp_seq=3 ttl=64 time=0.05 ms" answers request 3;
    // "From …: icmp_seq=4 Destination Host Unreachable" reports request 4 unanswered.
    const int sequence = sequenceNumber(line);
    if (sequence > 0) {
        counts.requests = std::max(counts.requests, sequence);
        if (line.contains(u" bytes from ") && !line.contains(u"(DUP!)"))
            ++counts.replies;
        counts.requests = std::max(counts.requests, counts.replies);
        return;
    }
    // Windows, English or Russian: a reply line answers its request only when
    // it carries a round-trip time ("Reply from …: Destination host unreachable." does not).
    if (startsWithAny(line, {u"Reply from ", u"Ответ от "})) {
        ++counts.requests;
        if (containsAny(line, {u"time=", u"time<", u"время=", u"время<"}))
            ++counts.replies;
        return;
    }
    if (containsAny(line, {u"Request timed out", u"Превышен интервал ожидания", u"General failure",
                           u"Общий сбой", u"Transmit failed", u"Сбой передачи"}))
        ++counts.requests;
}
