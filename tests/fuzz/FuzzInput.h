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
