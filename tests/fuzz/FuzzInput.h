#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Text as the application gets it: normally UTF-8 bytes, but a first byte of
// 0x01 reads the rest as UTF-16, so unpaired surrogates that a paste can bring
// along reach the code too.
[[nodiscard]] inline QString fuzzText(const std::uint8_t *data, std::size_t size)
{
    if (size > 0 && data[0] == 0x01) {
        const std::size_t units = (size - 1) / 2;
        QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
        for (std::size_t i = 0; i < units; ++i)
            text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8)));
        return text;
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Where to cut a stream of `total` units into the pieces a reader gets, the
// same for the same input: lengths from 1 up to 2^k, with k itself drawn
// afresh for every piece, so both single units and long runs come up.
class FuzzCuts
{
public:
    FuzzCuts(const std::uint8_t *data, std::size_t size)
    {
        // FNV-1a of the input seeds the generator.
        state = 14695981039346656037ull;
        for (std::size_t i = 0; i < size; ++i)
            state = (state ^ data[i]) * 1099511628211ull;
        state |= 1;
    }

    // The length of the next piece.
    [[nodiscard]] qsizetype next()
    {
        const std::uint64_t bits = draw();
        return static_cast<qsizetype>(bits % (std::uint64_t(1) << (bits >> 60) % 12) + 1);
    }

private:
    std::uint64_t draw()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

    std::uint64_t state;
};
