#pragma once

#include <QString>

// Text to Base64 and back, always through UTF-8.
class Base64Text
{
public:
    // Base64 of the text's UTF-8 bytes: one line, standard alphabet, padded.
    [[nodiscard]] static QString encode(const QString &text);

    // Lenient decoding: characters outside the alphabet are skipped. Bytes that
    // are not valid UTF-8 — or that spell U+FFFD themselves — give the warning
    // line instead of the text.
    [[nodiscard]] static QString decode(const QString &text);

    // The line decode() gives for bytes that are not UTF-8.
    [[nodiscard]] static QString warning();
};
