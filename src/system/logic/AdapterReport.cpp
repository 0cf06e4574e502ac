#include "AdapterReport.h"

#include "ByteSize.h"
#include "Colours.h"

#include <algorithm>
#include <limits>

namespace AdapterReport {

namespace {

QString title()
{
    return QStringLiteral("Сетевые адаптеры");
}

// What stands under the heading instead of adapters, if anything.
QString note(Reading reading, bool none)
{
    switch (reading) {
    case Reading::InProgress:
        return QStringLiteral("Чтение…");
    case Reading::Failed:
        return QStringLiteral("Не удалось получить список сетевых адаптеров");
    case Reading::Done:
        break;
    }
    return none ? QStringLiteral("Сетевых адаптеров нет") : QString();
}

QString nameOf(const platform::NetworkAdapter &adapter)
{
    const QString name = QString::fromStdString(adapter.name);
    return name.isEmpty() ? QStringLiteral("(без имени)") : name;
}

QString joined(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list.append(QString::fromStdString(text));
    return list.join(QStringLiteral(", "));
}

QString joined(const std::vector<platform::AdapterAddress> &addresses)
{
    QStringList list;
    for (const platform::AdapterAddress &address : addresses)
        list.append(withPrefix(address));
    return list.join(QStringLiteral(", "));
}

QString bytes(quint64 count)
{
    return ByteSize::text(qint64(std::min<quint64>(count, quint64(std::numeric_limits<qint64>::max()))));
}

// One decimal at most, none when it is zero: "2.5", "10".
QString shortNumber(double value)
{
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

} // namespace

QString withPrefix(const platform::AdapterAddress &address)
{
    return QStringLiteral("%1/%2").arg(QString::fromStdString(address.address)).arg(address.prefixLength);
}

QString linkSpeed(quint64 bitsPerSecond)
{
    const double bits = double(bitsPerSecond);
    if (bitsPerSecond == 0)
        return {};
    if (bits >= 1e9)
        return shortNumber(bits / 1e9) + QStringLiteral(" Гбит/с");
    if (bits >= 1e6)
        return shortNumber(bits / 1e6) + QStringLiteral(" Мбит/с");
    if (bits >= 1e3)
        return shortNumber(bits / 1e3) + QStringLiteral(" кбит/с");
    return QString::number(bitsPerSecond) + QStringLiteral(" бит/с");
}

QString macAddress(const std::vector<unsigned char> &bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; }))
        return {};
    QStringList parts;
    for (const unsigned char b : bytes)
        parts.append(QStringLiteral("%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper());
    return parts.join(QLatin1Char(':'));
}

QString state(bool up)
{
    return up ? QStringLiteral("подключён") : QStringLiteral("отключён");
}

QList<FactRow> rows(const platform::NetworkAdapter &adapter)
{
    const QList<FactRow> all{
        {QStringLiteral("IPv4"), joined(adapter.ipv4)},
        {QStringLiteral("IPv6"), joined(adapter.ipv6)},
        {QStringLiteral("Шлюз"), joined(adapter.gateways)},
        {QStringLiteral("DNS"), joined(adapter.dnsServers)},
        {QStringLiteral("MAC"), macAddress(adapter.mac)},
        // A disconnected link has no speed, whatever its driver says.
        {QStringLiteral("Скорость"), adapter.up ? linkSpeed(adapter.speedBitsPerSecond) : QString()},
        {QStringLiteral("Получено"), adapter.countersKnown ? bytes(adapter.receivedBytes) : QString()},
        {QStringLiteral("Отправлено"), adapter.countersKnown ? bytes(adapter.sentBytes) : QString()},
    };
    QList<FactRow> shown;
    std::copy_if(all.begin(), all.end(), std::back_inserter(shown), [](const FactRow &r) { return !r.value.isEmpty(); });
    return shown;
}

std::vector<platform::NetworkAdapter> inShownOrder(std::vector<platform::NetworkAdapter> adapters)
{
    std::stable_partition(adapters.begin(), adapters.end(), [](const platform::NetworkAdapter &a) { return a.up; });
    return adapters;
}

QList<Paragraph> sectionParagraphs(Reading reading, const std::vector<platform::NetworkAdapter> &adapters)
{
    QList<Paragraph> paragraphs{{Paragraph::Kind::Title, QStringLiteral("<b>%1</b>").arg(title())}};
    const QString noteText = note(reading, adapters.empty());
    if (!noteText.isEmpty()) {
        const char *colour = reading == Reading::Failed ? ZELVARIX_COLOUR_ERROR : ZELVARIX_COLOUR_MUTED;
        paragraphs.append({Paragraph::Kind::Note, QStringLiteral("<span style=\"color:%1\">%2</span>")
                                                      .arg(QLatin1String(colour), noteText.toHtmlEscaped())});
        return paragraphs;
    }
    for (const platform::NetworkAdapter &adapter : adapters) {
        const char *colour = adapter.up ? ZELVARIX_COLOUR_SUCCESS : ZELVARIX_COLOUR_MUTED;
        paragraphs.append({Paragraph::Kind::Adapter,
                           QStringLiteral("<b>%1</b> — <span style=\"color:%2\">%3</span>")
                               .arg(nameOf(adapter).toHtmlEscaped(), QLatin1String(colour), state(adapter.up))});
        for (const FactRow &row : rows(adapter))
            paragraphs.append({Paragraph::Kind::Row,
                               QStringLiteral("<b>%1:</b> %2").arg(row.name, row.value.toHtmlEscaped())});
    }
    return paragraphs;
}

QString plainText(const QList<FactRow> &facts, Reading reading, const std::vector<platform::NetworkAdapter> &adapters)
{
    QStringList lines;
    for (const FactRow &fact : facts)
        lines.append(QStringLiteral("%1: %2").arg(fact.name, fact.value));
    lines.append(QString());
    lines.append(title());
    const QString noteText = note(reading, adapters.empty());
    if (!noteText.isEmpty())
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + noteText + QLatin1Char('\n');
    for (const platform::NetworkAdapter &adapter : adapters) {
        lines.append(QStringLiteral("%1 — %2").arg(nameOf(adapter), state(adapter.up)));
        for (const FactRow &row : rows(adapter))
            lines.append(QStringLiteral("    %1: %2").arg(row.name, row.value));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace AdapterReport
