#include "Base64File.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct Decoded
{
    bool ok = false;
    QByteArray bytes;
    qint64 errorOffset = -1;
};

// The whole stream in one piece, as a file smaller than a chunk is read.
Decoded decodeWhole(QByteArrayView bytes)
{
    Base64Decoder decoder;
    Decoded d;
    d.ok = decoder.feed(bytes, d.bytes) && decoder.finish(d.bytes);
    d.errorOffset = decoder.errorOffset();
    return d;
}

} // namespace

// The bytes of a file to decode, read in pieces of any size: the result, and
// the offset of the first byte that does not fit, never depend on where the
// pieces were cut.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Decoded whole = decodeWhole(input);

    Base64Decoder decoder;
    Decoded pieces;
    pieces.ok = true;
    FuzzCuts cuts(data, size);
    for (qsizetype at = 0; at < input.size() && pieces.ok;) {
        const qsizetype length = std::min(cuts.next(), input.size() - at);
        pieces.ok = decoder.feed(input.sliced(at, length), pieces.bytes);
        at += length;
    }
    pieces.ok = pieces.ok && decoder.finish(pieces.bytes);
    pieces.errorOffset = decoder.errorOffset();

    FUZZ_CHECK(pieces.ok == whole.ok);
    FUZZ_CHECK(pieces.errorOffset == whole.errorOffset);
    if (whole.ok) {
        FUZZ_CHECK(pieces.bytes == whole.bytes);
        FUZZ_CHECK(whole.errorOffset == -1);
        // Every three bytes out take four characters in.
        FUZZ_CHECK(whole.bytes.size() <= input.size() / 4 * 3 + 2);
        // What decoded comes back from its own encoding, and Qt's strict
        // decoder reads the input the same way once blanks and padding are
        // set as it wants them.
        FUZZ_CHECK(decodeWhole(whole.bytes.toBase64()).bytes == whole.bytes);
        QByteArray plain;
        for (char c : input)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v' && c != '=')
                plain += c;
        while (plain.size() % 4 != 0)
            plain += '=';
        const auto qt = QByteArray::fromBase64Encoding(plain, QByteArray::AbortOnBase64DecodingErrors);
        FUZZ_CHECK(qt.decodingStatus == QByteArray::Base64DecodingStatus::Ok);
        FUZZ_CHECK(qt.decoded == whole.bytes);
    } else {
        // The byte blamed is in the input, or just past it when padding is
        // cut short, and everything before it is fine.
        FUZZ_CHECK(whole.errorOffset >= 0 && whole.errorOffset <= input.size());
        Base64Decoder prefix;
        QByteArray out;
        FUZZ_CHECK(prefix.feed(input.first(static_cast<qsizetype>(whole.errorOffset)), out));
    }
    return 0;
}
