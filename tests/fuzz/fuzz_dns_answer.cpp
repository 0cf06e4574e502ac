#include "DnsMessage.h"
#include "DnsRecords.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstddef>
#include <cstdint>

namespace {

// The question every input answers: "zelvarix.test" in wire form takes 15
// bytes after the 12 of the header, so its type sits at bytes 27 and 28.
const QString kName = QStringLiteral("zelvarix.test");
constexpr std::size_t kTypeAt = 27;

// One record is one line, and nothing in it breaks the line or turns text around.
void checkLine(const QString &line)
{
    for (const QChar c : line) {
        FUZZ_CHECK(c.category() != QChar::Other_Control);
        FUZZ_CHECK(c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph);
        FUZZ_CHECK(c.unicode() < 0x202a || c.unicode() > 0x202e);
    }
}

} // namespace

// A DNS server's answer, read as the page's own lookup reads it, and the same
// bytes as the text of records that Qt's lookup delivers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The query has the answer's identifier and type, so the fuzzer reaches
    // the records without guessing both.
    const quint16 id = size >= 2 ? qFromBigEndian<quint16>(data) : 0;
    const quint16 type = size >= kTypeAt + 2 ? qFromBigEndian<quint16>(data + kTypeAt) : dnswire::kSoa;
    const QByteArray query = dnswire::query(id, kName, type);
    FUZZ_CHECK(!query.isEmpty());

    const dnswire::Answer answer = dnswire::parseAnswer(bytes, query);
    const int kept = int(answer.soa.size() + answer.caa.size());
    if (answer.outcome != dnswire::Outcome::Answered)
        FUZZ_CHECK(kept == 0);
    // Every record of the asked type is read, or the whole answer is refused.
    if (type == dnswire::kSoa || type == dnswire::kCaa)
        FUZZ_CHECK(kept == answer.records);
    const QStringList lines = dnswire::recordLines(answer);
    FUZZ_CHECK(lines.size() == kept);
    for (const QString &line : lines)
        checkLine(line);

    // The same bytes as a TXT string and as a name.
    const QStringList txt = dnsRecordLines(QDnsLookup::TXT, {{QString(), 0, 0, 0, {bytes}}});
    FUZZ_CHECK(txt.size() == 1);
    checkLine(txt.first());
    const QString text = fuzzText(data, size);
    for (const QDnsLookup::Type named : {QDnsLookup::MX, QDnsLookup::CNAME, QDnsLookup::SRV}) {
        const QStringList namedLines = dnsRecordLines(named, {{text, 10, 60, 5060}});
        FUZZ_CHECK(namedLines.size() == 1);
        checkLine(namedLines.first());
    }
    return 0;
}
