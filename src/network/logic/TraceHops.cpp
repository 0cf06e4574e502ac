#include "TraceHops.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kHighestHop = 255;
// The most probe times one hop keeps: traceroute sends at most ten a hop.
constexpr qsizetype kMostProbes = 10;

const QString kStar = QStringLiteral("*");

// "1  …" (traceroute, tracert) or "1:  …" (tracepath).
const QRegularExpression &hopLineRe()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,3}):?\\s+(\\S.*)$"));
    return re;
}

// The traced address: "traceroute to name (address), …", or the first line of
// tracert, "Tracing route to name [address]" or "Tracing route to address over …".
const QRegularExpression &headerRe()
{
    static const QRegularExpression re(
        QStringLiteral("^(?:traceroute6? to \\S+ \\(([^)\\s]+)\\)"
                       "|(?:Tracing route to|Трассировка маршрута к) (?:\\S+ \\[([^\\]\\s]+)\\]|(\\S+)))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// A round trip: "0.037" before "ms", "<1" before "мс", or tracepath's "0.100ms".
const QRegularExpression &timeRe()
{
    static const QRegularExpression re(
        QStringLiteral("^(<?\\d+(?:\\.\\d+)?)(ms|мс)?$"));
    return re;
}

bool isMillisecondsUnit(QStringView token)
{
    return token == u"ms" || token == u"мс";
}

bool isAddress(QStringView token)
{
    static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}(?:\\.\\d{1,3}){3}$"));
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.%]*$"));
    return ipv4.match(token.toString()).hasMatch() || ipv6.match(token.toString()).hasMatch();
}

// The address in "(10.0.0.1)" or "[10.0.0.1]", else empty.
QString bracketedAddress(QStringView token)
{
    if (token.size() < 3)
        return {};
    const QChar open = token.front();
    const QChar close = token.back();
    if ((open == u'(' && close == u')') || (open == u'[' && close == u']'))
        return token.sliced(1, token.size() - 2).toString();
    return {};
}

// traceroute's marks after a time, as the man page lists them.
QString markNote(QStringView mark)
{
    if (mark == u"!N")
        return QStringLiteral("сеть недоступна");
    if (mark == u"!H")
        return QStringLiteral("узел недоступен");
    if (mark == u"!P")
        return QStringLiteral("протокол недоступен");
    if (mark == u"!X")
        return QStringLiteral("запрещено администратором");
    if (mark == u"!F")
        return QStringLiteral("нужна фрагментация");
    if (mark == u"!S")
        return QStringLiteral("ошибка маршрута от источника");
    return QStringLiteral("ошибка %1").arg(mark);
}

// What tracert says after "reports:" / "сообщает:".
QString reportNote(QStringView report)
{
    struct Known
    {
        const char16_t *wording;
        const char *note;
    };
    static const Known known[] = {
        {u"Destination net unreachable", "сеть недоступна"},
        {u"Заданная сеть недоступна", "сеть недоступна"},
        {u"Destination host unreachable", "узел недоступен"},
        {u"Заданный узел недоступен", "узел недоступен"},
        {u"Destination protocol unreachable", "протокол недоступен"},
        {u"Заданный протокол недоступен", "протокол недоступен"},
    };
    for (const Known &k : known) {
        if (report.contains(QStringView(k.wording), Qt::CaseInsensitive))
            return QString::fromUtf8(k.note);
    }
    QString text = report.trimmed().toString();
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// Everything after the hop number.
TraceHop readHopRest(int number, QStringView rest)
{
    TraceHop hop;
    hop.number = number;

    for (QStringView timeout : {QStringView(u"Request timed out."),
                                QStringView(u"Превышен интервал ожидания для запроса.")}) {
        const qsizetype at = rest.indexOf(timeout, 0, Qt::CaseInsensitive);
        if (at >= 0)
            rest = rest.first(at);
    }
    for (QStringView reports : {QStringView(u" reports:"), QStringView(u" сообщает:")}) {
        const qsizetype at = rest.indexOf(reports, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            hop.note = reportNote(rest.sliced(at + reports.size()));
            rest = rest.first(at);
        }
    }
    if (rest.trimmed() == u"no reply") {
        hop.times << kStar;
        return hop;
    }

    const QList<QStringView> tokens = rest.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QStringView token = tokens.at(i);
        const QStringView next = i + 1 < tokens.size() ? tokens.at(i + 1) : QStringView();
        if (token == kStar) {
            hop.times << kStar;
            continue;
        }
        if (token.startsWith(u'!')) {
            if (hop.note.isEmpty())
                hop.note = markNote(token);
            continue;
        }
        if (token == u"reached") {
            hop.reached = true;
            continue;
        }
        if (token == u"asymm" || token == u"pmtu") { // tracepath: a figure follows
            ++i;
            continue;
        }
        const QRegularExpressionMatch time = timeRe().match(token.toString());
        if (time.hasMatch() && (time.hasCaptured(2) || isMillisecondsUnit(next))) {
            hop.times << time.captured(1) + QStringLiteral(" мс");
            if (!time.hasCaptured(2))
                ++i;
            continue;
        }
        const QString inBrackets = bracketedAddress(next);
        if (!inBrackets.isEmpty()) {
            // Without a reverse name traceroute prints the address twice.
            if (hop.address.isEmpty()) {
                hop.name = token == inBrackets ? QString() : token.toString();
                hop.address = inBrackets;
            }
            ++i;
            continue;
        }
        if (isAddress(token)) {
            if (hop.address.isEmpty() && hop.name.isEmpty())
                hop.address = token.toString();
            continue;
        }
        // tracepath prints a resolved name alone.
        if (hop.address.isEmpty() && hop.name.isEmpty() && !time.hasMatch())
            hop.name = token.toString();
    }
    return hop;
}

// A name as a trace program prints it back: one word, no blanks.
std::optional<TraceFailure> failureFor(TraceFailure::Kind kind, QStringView host)
{
    host = host.trimmed();
    if (host.isEmpty() || host.contains(u' '))
        return std::nullopt;
    return TraceFailure{kind, host.toString()};
}

} // namespace

std::optional<TraceFailure> traceFailureOf(QStringView line)
{
    using Kind = TraceFailure::Kind;
    line = line.trimmed();
    // tracert: "Unable to resolve target system name example.invalid."
    for (QStringView lead : {QStringView(u"Unable to resolve target system name "),
                             QStringView(u"Не удается разрешить системное имя узла "),
                             QStringView(u"Не удаётся разрешить системное имя узла ")}) {
        if (line.startsWith(lead, Qt::CaseInsensitive) && line.endsWith(u'.'))
            return failureFor(Kind::UnknownHost, line.sliced(lead.size()).chopped(1));
    }
    // traceroute: "example.invalid: Name or service not known";
    // tracepath: "tracepath: example.invalid: Name or service not known".
    struct Wording
    {
        const char16_t *text;
        Kind kind;
    };
    static const Wording resolver[] = {
        {u"Name or service not known", Kind::UnknownHost},
        {u"No address associated with hostname", Kind::UnknownHost},
        {u"Неизвестное имя или служба", Kind::UnknownHost},
        {u"С именем узла не связано ни одного адреса", Kind::UnknownHost},
        {u"Temporary failure in name resolution", Kind::ResolverDown},
        {u"Временный сбой в разрешении имен", Kind::ResolverDown},
        {u"Временный сбой в разрешении имён", Kind::ResolverDown},
    };
    for (const Wording &w : resolver) {
        const QStringView text(w.text);
        if (!line.endsWith(text) || !line.chopped(text.size()).endsWith(u": "))
            continue;
        QStringView named = line.chopped(text.size() + 2);
        const qsizetype program = named.lastIndexOf(u": ");
        if (program >= 0)
            named = named.sliced(program + 2);
        return failureFor(w.kind, named);
    }
    return std::nullopt;
}

QString traceFailureText(const TraceFailure &failure)
{
    switch (failure.kind) {
    case TraceFailure::Kind::UnknownHost:
        return QStringLiteral("Узел не найден: %1").arg(failure.host);
    case TraceFailure::Kind::ResolverDown:
        return QStringLiteral("Не удалось найти узел: %1 (DNS-сервер не отвечает)").arg(failure.host);
    }
    return {};
}

bool TraceHop::timedOut() const
{
    return !waiting && !times.isEmpty() && std::all_of(times.cbegin(), times.cend(), [](const QString &t) { return t == kStar; });
}

QString traceHopNode(const TraceHop &hop)
{
    if (!hop.name.isEmpty())
        return hop.name;
    if (!hop.address.isEmpty())
        return hop.address;
    return hop.timedOut() ? QStringLiteral("нет ответа") : QString();
}

void TraceHopReader::feed(QStringView text)
{
    lines.feed(text, [this](QStringView line) { readLine(line); });
}

void TraceHopReader::finish()
{
    lines.finish([this](QStringView line) { readLine(line); });
}

bool TraceHopReader::reached() const
{
    return std::any_of(list.cbegin(), list.cend(), [](const TraceHop &h) { return h.reached; });
}

QVector<TraceHop>::const_iterator TraceHopReader::placeOf(int number) const
{
    return std::lower_bound(list.cbegin(), list.cend(), number,
                            [](const TraceHop &h, int n) { return h.number < n; });
}

QVector<TraceHop> TraceHopReader::hopsSoFar() const
{
    QVector<TraceHop> all = list;
    std::optional<TraceHop> current = hopOf(lines.unfinished().trimmed());
    // tracepath's repeated hop lines add to the finished hop instead.
    if (current) {
        const auto at = placeOf(current->number);
        if (at == list.cend() || at->number != current->number) {
            current->waiting = true;
            all.insert(at - list.cbegin(), *current);
        }
    }
    return all;
}

std::optional<TraceHop> TraceHopReader::hopOf(QStringView line) const
{
    const QRegularExpressionMatch hopLine = hopLineRe().match(line.toString());
    if (!hopLine.hasMatch())
        return std::nullopt;
    const int number = hopLine.captured(1).toInt();
    // tracepath's "1?: [LOCALHOST] pmtu 1500" is this machine, not a hop.
    if (number < 1 || number > kHighestHop || hopLine.capturedView(2).startsWith(u"[LOCALHOST]"))
        return std::nullopt;
    TraceHop hop = readHopRest(number, hopLine.capturedView(2));
    if (!target.isEmpty() && hop.address == target)
        hop.reached = true;
    return hop;
}

void TraceHopReader::readLine(QStringView line)
{
    if (line.isEmpty())
        return;
    if (std::optional<TraceHop> hop = hopOf(line)) {
        addHop(std::move(*hop));
        return;
    }
    if (!list.isEmpty())
        return;
    if (target.isEmpty())
        readHeader(line);
    if (!why)
        why = traceFailureOf(line);
}

void TraceHopReader::readHeader(QStringView line)
{
    const QRegularExpressionMatch header = headerRe().match(line.toString());
    if (!header.hasMatch())
        return;
    for (int group = 1; group <= 3; ++group) {
        if (header.hasCaptured(group))
            target = header.captured(group);
    }
}

void TraceHopReader::addHop(TraceHop hop)
{
    hop.times = hop.times.mid(0, kMostProbes);
    const qsizetype at = placeOf(hop.number) - list.cbegin();
    if (at == list.size() || list.at(at).number != hop.number) {
        list.insert(at, std::move(hop));
        return;
    }
    // tracepath repeats a hop's number for each probe it reports.
    TraceHop &same = list[at];
    if (same.times.size() < kMostProbes)
        same.times += hop.times.mid(0, kMostProbes - same.times.size());
    if (same.address.isEmpty() && same.name.isEmpty()) {
        same.name = hop.name;
        same.address = hop.address;
    }
    if (same.note.isEmpty())
        same.note = hop.note;
    same.reached = same.reached || hop.reached;
}
