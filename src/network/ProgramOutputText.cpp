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

QStringList outputPieces(const QString &text, qsizetype maxChars)
{
    maxChars = qMax<qsizetype>(maxChars, 2);
    QStringList pieces;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype length = qMin(maxChars, text.size() - from);
        if (from + length < text.size() && text.at(from + length - 1).isHighSurrogate()
            && text.at(from + length).isLowSurrogate())
            --length;
        pieces << text.mid(from, length);
        from += length;
    }
    return pieces;
}
