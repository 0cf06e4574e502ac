#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Bytes a console program wrote, as text: decoded the way this system's
// console programs write (see platform::programOutputToUtf8).
[[nodiscard]] QString programOutputText(const QByteArray &bytes);

// `text` cut into pieces of at most `maxChars` characters (at least one), in
// order, never between the two halves of a surrogate pair. An output area lays
// out each piece on its own, so a program printing without line breaks costs
// time in proportion to what it printed, not to its square.
[[nodiscard]] QStringList outputPieces(const QString &text, qsizetype maxChars);
