#include "DnsMessage.h"

#include "DnsRecords.h"

#include <QUrl>
#include <QtEndian>

namespace dnswire {

namespace {

constexpr int kHeaderSize = 12;
constexpr int kMaxLabel = 63;
constexpr int kMaxName = 255;
constexpr quint16 kClassIn = 1;

quint16 u16(const QByteArray &m, int at)
{
    return qFromBigEndian<quint16>(m.constData() + at);
}

quint32 u32(const QByteArray &m, int at)
{
    return qFromBigEndian<quint32>(m.constData() + at);
}

void put16(QByteArray &m, quint16 value)
{
    m.append(char(value >> 8)).append(char(value & 0xff));
}

// A label in the text form names are written in: a dot or a backslash inside
// it escaped, a byte that does not print as \DDD.
QString labelText(const QByteArray &label)
{
    QString text;
    for (const char c : label) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '.' || c == '\\')
            text.append(QLatin1Char('\\')).append(QLatin1Char(c));
        else if (byte > 0x20 && byte < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\%1").arg(byte, 3, 10, QLatin1Char('0'));
    }
    return text;
}

// Reads the name at `at`, following compression pointers; `next` is where
// the bytes after the name start. A pointer must lead to an earlier place, so
// no chain of them can loop.
bool readName(const QByteArray &m, int at, QString *name, int *next)
{
    QStringList labels;
    int length = 1; // the root's zero byte
    bool jumped = false;
    int p = at;
    for (;;) {
        if (p >= m.size())
            return false;
        const auto size = static_cast<unsigned char>(m.at(p));
        if ((size & 0xc0) == 0xc0) {
            if (p + 1 >= m.size())
                return false;
            const int target = ((size & 0x3f) << 8) | static_cast<unsigned char>(m.at(p + 1));
            if (!jumped)
                *next = p + 2;
            jumped = true;
            if (target >= p)
                return false;
            p = target;
            continue;
        }
        if (size & 0xc0) // label types other than plain ones
            return false;
        if (size == 0) {
            if (!jumped)
                *next = p + 1;
            break;
        }
        if (p + 1 + size > m.size())
            return false;
        length += 1 + size;
        if (length > kMaxName)
            return false;
        labels << labelText(m.mid(p + 1, size));
        p += 1 + size;
    }
    *name = labels.isEmpty() ? QStringLiteral(".") : labels.join(QLatin1Char('.'));
    return true;
}

struct Question
{
    QString name;
    quint16 type = 0;
    quint16 klass = 0;
};

bool readQuestion(const QByteArray &m, int at, Question *q, int *next)
{
    if (!readName(m, at, &q->name, next) || *next + 4 > m.size())
        return false;
    q->type = u16(m, *next);
    q->klass = u16(m, *next + 2);
    *next += 4;
    return true;
}

bool readSoa(const QByteArray &m, int at, int end, Soa *soa)
{
    int next = at;
    if (!readName(m, next, &soa->primary, &next) || next >= end || !readName(m, next, &soa->admin, &next))
        return false;
    if (next + 20 != end)
        return false;
    soa->serial = u32(m, next);
    soa->refresh = u32(m, next + 4);
    soa->retry = u32(m, next + 8);
    soa->expire = u32(m, next + 12);
    soa->minimum = u32(m, next + 16);
    return true;
}

bool readCaa(const QByteArray &m, int at, int end, Caa *caa)
{
    if (end - at < 2)
        return false;
    const int tagSize = static_cast<unsigned char>(m.at(at + 1));
    if (tagSize == 0 || at + 2 + tagSize > end)
        return false;
    const QByteArray tag = m.mid(at + 2, tagSize);
    for (const char c : tag) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    caa->flags = static_cast<unsigned char>(m.at(at));
    caa->tag = QString::fromLatin1(tag);
    caa->value = m.mid(at + 2 + tagSize, end - at - 2 - tagSize);
    return true;
}

} // namespace

QByteArray query(quint16 id, const QString &name, quint16 type)
{
    QByteArray m;
    put16(m, id);
    put16(m, 0x0100); // a standard query, recursion desired
    put16(m, 1);
    put16(m, 0);
    put16(m, 0);
    put16(m, 0);
    QString text = name;
    if (text.endsWith(QLatin1Char('.')) && text != QLatin1String("."))
        text.chop(1);
    int length = 1;
    if (text != QLatin1String(".")) {
        for (const QString &label : text.split(QLatin1Char('.'))) {
            bool ascii = true;
            for (const QChar c : label)
                ascii = ascii && c.unicode() < 0x80;
            const QByteArray bytes = ascii ? label.toLatin1() : QUrl::toAce(label);
            if (bytes.isEmpty() || bytes.size() > kMaxLabel)
                return {};
            length += 1 + int(bytes.size());
            m.append(char(bytes.size())).append(bytes);
        }
    }
    if (length > kMaxName)
        return {};
    m.append('\0');
    put16(m, type);
    put16(m, kClassIn);
    return m;
}

Answer parseAnswer(const QByteArray &bytes, const QByteArray &query)
{
    // Nothing of a malformed answer is kept.
    const Answer malformed;
    Answer answer;
    Question asked;
    int afterAsked = 0;
    if (query.size() < kHeaderSize || !readQuestion(query, kHeaderSize, &asked, &afterAsked))
        return malformed;
    if (bytes.size() < kHeaderSize)
        return malformed;
    const quint16 flags = u16(bytes, 2);
    answer.rcode = flags & 0x000f;
    if (u16(bytes, 0) != u16(query, 0) || !(flags & 0x8000)) {
        answer.outcome = Outcome::Unrelated;
        return answer;
    }
    if (flags & 0x0200) {
        answer.outcome = Outcome::Truncated;
        return answer;
    }
    const int questions = u16(bytes, 4);
    const int records = u16(bytes, 6);
    int at = kHeaderSize;
    if (questions != 1) {
        // A server that cannot read a query may answer it without its question.
        answer.outcome = questions == 0 && answer.rcode != 0 ? Outcome::Answered : Outcome::Unrelated;
        return answer;
    }
    Question echoed;
    if (!readQuestion(bytes, at, &echoed, &at))
        return malformed;
    if (echoed.type != asked.type || echoed.klass != asked.klass
        || echoed.name.compare(asked.name, Qt::CaseInsensitive) != 0) {
        answer.outcome = Outcome::Unrelated;
        return answer;
    }
    for (int i = 0; i < records; ++i) {
        QString owner;
        if (!readName(bytes, at, &owner, &at) || at + 10 > bytes.size())
            return malformed;
        const quint16 type = u16(bytes, at);
        const quint16 klass = u16(bytes, at + 2);
        const int size = u16(bytes, at + 8);
        const int data = at + 10;
        const int end = data + size;
        if (end > bytes.size())
            return malformed;
        at = end;
        if (type != asked.type || klass != kClassIn)
            continue;
        ++answer.records;
        if (type == kSoa) {
            Soa soa;
            if (!readSoa(bytes, data, end, &soa))
                return malformed;
            answer.soa << soa;
        } else if (type == kCaa) {
            Caa caa;
            if (!readCaa(bytes, data, end, &caa))
                return malformed;
            answer.caa << caa;
        }
    }
    answer.outcome = Outcome::Answered;
    return answer;
}

QStringList recordLines(const Answer &answer)
{
    QStringList lines;
    for (const Soa &soa : answer.soa) {
        lines << QStringLiteral("SOA  %1  %2  серийный %3, обновление %4, повтор %5, истечение %6, минимум %7")
                     .arg(dnsRecordText(soa.primary), dnsRecordText(soa.admin), QString::number(soa.serial), QString::number(soa.refresh),
                          QString::number(soa.retry), QString::number(soa.expire), QString::number(soa.minimum));
    }
    for (const Caa &caa : answer.caa) {
        QString value = QString::fromUtf8(caa.value);
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        lines << QStringLiteral("CAA  %1 %2 \"%3\"").arg(QString::number(caa.flags), caa.tag, dnsRecordText(value));
    }
    return lines;
}

QString rcodeText(int rcode)
{
    switch (rcode) {
    case 0: return {};
    case 1: return QStringLiteral("DNS-сервер не понял запрос");
    case 2: return QStringLiteral("Сбой DNS-сервера");
    case 3: return QStringLiteral("Домен не найден");
    case 4: return QStringLiteral("DNS-сервер не поддерживает такой запрос");
    case 5: return QStringLiteral("DNS-сервер отказал в запросе");
    default: return QStringLiteral("Ошибка DNS-сервера (код %1)").arg(rcode);
    }
}

} // namespace dnswire
