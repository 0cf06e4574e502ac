#pragma once

#include <QByteArray>
#include <QList>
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

// Whether `text` has more than `maxChars` characters in a row without a
// blank or a line break: a stretch that wrapping at word boundaries can only
// lay out in time that grows with the square of its length.
[[nodiscard]] bool hasUnbrokenRun(const QString &text, qsizetype maxChars);

// How many lines `text` makes when appended to an output area in one piece:
// one more than it has line breaks, counted as a text document counts them
// (LF, CR, CR LF, the Unicode paragraph separator).
[[nodiscard]] qsizetype outputLineCount(const QString &text);

// `text` without what an output area that keeps only its last `maxLines`
// lines would drop at once: its leading lines beyond the last `maxLines`.
[[nodiscard]] QString lastOutputLines(const QString &text, qsizetype maxLines);

// Output waiting to be shown in an area that keeps only its last `maxLines`
// lines. What would scroll off before it is ever shown is dropped as it
// comes, so a program that prints faster than the window shows costs memory
// and catch-up time in proportion to the area, not to how long it ran. Each
// paragraph waits in pieces of at most `linesPerPiece` lines, cut at line
// breaks: appended one by one they show the same lines, and no single append
// keeps the window busy for long.
class OutputBacklog
{
public:
    OutputBacklog(qsizetype maxLines, qsizetype linesPerPiece);

    // Queues `paragraphs` behind what waits, each to be appended on its own.
    void append(const QStringList &paragraphs);
    [[nodiscard]] QString takeFirst();
    void clear();
    [[nodiscard]] bool isEmpty() const { return items.isEmpty(); }
    [[nodiscard]] qsizetype lineCount() const { return lines; }

private:
    qsizetype limit;
    qsizetype pieceLines;
    QStringList items;
    QList<qsizetype> itemLines;
    qsizetype lines = 0;
};
