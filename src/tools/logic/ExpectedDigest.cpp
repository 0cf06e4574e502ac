#include "ExpectedDigest.h"
#include "Colours.h"

#include <QStringList>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

bool isSeparator(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return QChar::isSpace(c) || category == QChar::Other_Format || category == QChar::Separator_Space || c == U':'
        || c == U'-';
}

// Each character of `text` that is no hex digit, once, in order of appearance.
QString foreignCharacters(const QString &text)
{
    QString found;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if ((c > 0xffff || !isHexDigit(QChar(static_cast<char16_t>(c)))) && !found.contains(one))
            found += one;
    }
    return found;
}

} // namespace

QString ExpectedDigest::normalized(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    for (const char32_t c : typed.toUcs4())
        if (!isSeparator(c))
            out += QString::fromUcs4(&c, 1).toLower();
    return out;
}

ExpectedDigest::Verdict ExpectedDigest::check(const QString &typed, const QString &actualHex,
                                              const QList<Algorithm> &offered, int chosen)
{
    const QString expected = normalized(typed);
    if (expected.isEmpty() || actualHex.isEmpty())
        return {};
    Verdict verdict;
    verdict.kind = expected == actualHex.toLower() ? Verdict::Kind::Match : Verdict::Kind::Mismatch;
    verdict.foreign = foreignCharacters(expected);
    const bool isHex = verdict.foreign.isEmpty();
    const bool lengthFitsChosen = chosen >= 0 && chosen < offered.size() && offered[chosen].hexDigits == expected.size();
    if (verdict.kind == Verdict::Kind::Mismatch && !lengthFitsChosen && isHex) {
        QStringList names;
        for (const Algorithm &a : offered)
            if (a.hexDigits == expected.size())
                names << a.name;
        verdict.likely = names.join(QStringLiteral(" или "));
    }
    return verdict;
}

ExpectedDigest::Verdict ExpectedDigest::checkAny(const QString &typed, const QList<Algorithm> &algorithms,
                                                 const QStringList &hex)
{
    const QString expected = normalized(typed);
    if (expected.isEmpty() || hex.isEmpty())
        return {};
    Verdict verdict;
    verdict.kind = Verdict::Kind::Mismatch;
    verdict.foreign = foreignCharacters(expected);
    for (int i = 0; i < hex.size() && i < algorithms.size(); ++i) {
        if (!hex[i].isEmpty() && expected == hex[i].toLower()) {
            verdict.kind = Verdict::Kind::Match;
            verdict.matched = algorithms[i].name;
            break;
        }
    }
    return verdict;
}

QString ExpectedDigest::html(const Verdict &verdict)
{
    switch (verdict.kind) {
    case Verdict::Kind::None:
        return {};
    case Verdict::Kind::Match:
        return QStringLiteral("<span style='color:" ZELVARIX_COLOUR_SUCCESS "; font-size:11pt; font-weight:600;'>✓ совпадает%1</span>")
            .arg(verdict.matched.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(verdict.matched.toHtmlEscaped()));
    case Verdict::Kind::Mismatch:
        break;
    }
    QString text = QStringLiteral("<span style='color:" ZELVARIX_COLOUR_ERROR "; font-size:11pt; font-weight:600;'>✗ не совпадает</span>");
    if (!verdict.foreign.isEmpty()) {
        QStringList shown;
        for (const char32_t c : verdict.foreign.toUcs4())
            shown << QStringLiteral("«%1» (U+%2)")
                         .arg(QString::fromUcs4(&c, 1).toHtmlEscaped(),
                              QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        text += QStringLiteral(" — не шестнадцатеричные символы: %1").arg(shown.join(QStringLiteral(", ")));
    }
    if (!verdict.likely.isEmpty())
        text += QStringLiteral(" — похоже на %1").arg(verdict.likely.toHtmlEscaped());
    return text;
}
