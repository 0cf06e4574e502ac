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
