#include "Base64Text.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

bool isBase64Alphabet(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('/');
}

} // namespace

// Text pasted into the Base64 page, decoded and encoded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A lone 0xFF byte is never UTF-8, so this is the page's warning line.
    static const QString warning = Base64Text::decode(QStringLiteral("/w=="));

    const QString text = fuzzText(data, size);

    const QString decoded = Base64Text::decode(text);
    FUZZ_CHECK(decoded == warning || !decoded.contains(QChar(QChar::ReplacementCharacter)));

    const QString encoded = Base64Text::encode(text);
    FUZZ_CHECK(encoded.size() % 4 == 0);
    qsizetype padding = 0;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == QLatin1Char('=')) {
            ++padding;
            FUZZ_CHECK(i >= encoded.size() - 2);
        } else {
            FUZZ_CHECK(isBase64Alphabet(encoded[i]) && padding == 0);
        }
    }

    // Text that survives UTF-8 comes back unchanged; the replacement
    // character itself is reported as undecodable on purpose.
    if (QString::fromUtf8(text.toUtf8()) == text && !text.contains(QChar(QChar::ReplacementCharacter)))
        FUZZ_CHECK(Base64Text::decode(encoded) == text);
    return 0;
}
