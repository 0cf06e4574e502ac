#pragma once

#include "ComputerFacts.h"
#include "NetworkAdapters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// How the computer facts page writes its network adapters, shown and copied.
namespace AdapterReport {

// Where the reading of the adapters stands.
enum class Reading { InProgress, Failed, Done };

// "192.168.1.5/24".
[[nodiscard]] QString withPrefix(const platform::AdapterAddress &address);
// "1 Гбит/с", "2.5 Гбит/с", "100 Мбит/с", "866.7 Мбит/с"; empty when unknown (0).
[[nodiscard]] QString linkSpeed(quint64 bitsPerSecond);
// "AA:BB:CC:DD:EE:FF"; empty for none, or all zeros (a tunnel's).
[[nodiscard]] QString macAddress(const std::vector<unsigned char> &bytes);
// "подключён" or "отключён".
[[nodiscard]] QString state(bool up);
// The adapter's own rows under its name, leaving out what it has not:
// addresses, gateways, DNS servers, MAC, the speed of a connected link, bytes.
[[nodiscard]] QList<FactRow> rows(const platform::NetworkAdapter &adapter);
// Connected adapters first, each group in the system's order.
[[nodiscard]] std::vector<platform::NetworkAdapter> inShownOrder(std::vector<platform::NetworkAdapter> adapters);

// One paragraph of the section: what it is, for its spacing, and its rich text.
struct Paragraph
{
    enum class Kind { Title, Note, Adapter, Row };
    Kind kind;
    QString html;

    bool operator==(const Paragraph &other) const { return kind == other.kind && html == other.html; }
};

// The section's paragraphs, its title first; names and values show literally.
[[nodiscard]] QList<Paragraph> sectionParagraphs(Reading reading, const std::vector<platform::NetworkAdapter> &adapters);
// The whole page as plain text: the facts, a blank line, then the section.
[[nodiscard]] QString plainText(const QList<FactRow> &facts, Reading reading,
                                const std::vector<platform::NetworkAdapter> &adapters);

} // namespace AdapterReport
