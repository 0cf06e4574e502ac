#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Bytes a console program wrote, as text: decoded the way this system's
// console programs write (see platform::programOutputToUtf8).
[[nodiscard]] QString programOutputText(const QByteArray &bytes);

// `text` as paragraphs of at most `maxChars` characters (at least one) that
// show it when each is appended as a paragraph of its own: cut at the last
// line break within the limit, which the cut takes the place of, and a line
// longer than the limit cut at the limit, never between the two halves of a
// surrogate pair. An output area lays out each paragraph on its own, so a
// program printing without line breaks costs time in proportion to what it
// printed, not to its square.
[[nodiscard]] QStringList outputParagraphs(const QString &text, qsizetype maxChars);
