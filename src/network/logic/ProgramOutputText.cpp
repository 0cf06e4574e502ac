#include "ProgramOutputText.h"

#include "ProgramOutput.h"

#include <string>
#include <string_view>

QString programOutputText(const QByteArray &bytes)
{
    const std::string utf8 = platform::programOutputToUtf8(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QStringList outputParagraphs(const QString &text, qsizetype maxChars)
{
    maxChars = qMax<qsizetype>(maxChars, 2);
    QStringList paragraphs;
    if (text.isEmpty())
        return paragraphs;
    qsizetype from = 0;
    for (;;) {
        // Whatever is left after a cut at a line break is a paragraph, even
        // an empty one: the break it follows must show.
        if (text.size() - from <= maxChars) {
            paragraphs << text.mid(from);
            return paragraphs;
        }
        const qsizetype lineBreak = text.lastIndexOf(QLatin1Char('\n'), from + maxChars);
        if (lineBreak >= from) {
            // A Windows line ends in CR LF, which a text area counts as one break.
            const bool crlf = lineBreak > from && text.at(lineBreak - 1) == QLatin1Char('\r');
            paragraphs << text.mid(from, lineBreak - from - (crlf ? 1 : 0));
            from = lineBreak + 1;
            continue;
        }
        qsizetype length = maxChars;
        if (text.at(from + length - 1).isHighSurrogate() && text.at(from + length).isLowSurrogate())
            --length;
        paragraphs << text.mid(from, length);
        from += length;
    }
}

namespace {

// Where a line break starts at `i` (CR LF counting as one), the index past
// it; otherwise -1. The separators are those a text document splits blocks at.
qsizetype pastLineBreak(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r'))
        return i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? i + 2 : i + 1;
    if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator)
        return i + 1;
    return -1;
}

} // namespace

bool hasUnbrokenRun(const QString &text, qsizetype maxChars)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > maxChars)
            return true;
    }
    return false;
}

qsizetype outputLineCount(const QString &text)
{
    qsizetype count = 1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype next = pastLineBreak(text, i);
        if (next < 0) {
            ++i;
        } else {
            ++count;
            i = next;
        }
    }
    return count;
}

QString lastOutputLines(const QString &text, qsizetype maxLines)
{
    qsizetype drop = outputLineCount(text) - qMax<qsizetype>(maxLines, 1);
    if (drop <= 0)
        return text;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype next = pastLineBreak(text, i);
        if (next < 0) {
            ++i;
            continue;
        }
        if (--drop == 0)
            return text.mid(next);
        i = next;
    }
    return text;
}

OutputBacklog::OutputBacklog(qsizetype maxLines, qsizetype linesPerPiece)
    : limit(qMax<qsizetype>(maxLines, 1))
    , pieceLines(qMax<qsizetype>(linesPerPiece, 1))
{
}

void OutputBacklog::append(const QStringList &paragraphs)
{
    for (const QString &paragraph : paragraphs) {
        // Cut after every pieceLines-th line break, which the cut takes the place of.
        qsizetype from = 0;
        qsizetype count = 1;
        for (qsizetype i = 0; i < paragraph.size();) {
            const qsizetype next = pastLineBreak(paragraph, i);
            if (next < 0) {
                ++i;
                continue;
            }
            if (count == pieceLines) {
                items << paragraph.mid(from, i - from);
                itemLines << count;
                lines += count;
                from = next;
                count = 0;
            }
            ++count;
            i = next;
        }
        items << paragraph.mid(from);
        itemLines << count;
        lines += count;
    }
    // Whole paragraphs first, then the leading lines of the oldest one left.
    while (!items.isEmpty() && lines - itemLines.first() >= limit) {
        lines -= itemLines.takeFirst();
        items.removeFirst();
    }
    if (lines > limit) {
        items.first() = lastOutputLines(items.first(), itemLines.first() - (lines - limit));
        itemLines.first() -= lines - limit;
        lines = limit;
    }
}

QString OutputBacklog::takeFirst()
{
    lines -= itemLines.takeFirst();
    return items.takeFirst();
}

void OutputBacklog::clear()
{
    items.clear();
    itemLines.clear();
    lines = 0;
}
