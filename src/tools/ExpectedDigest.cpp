#include "ExpectedDigest.h"

#include <QStringList>

namespace {

bool isHex(const QString &text)
{
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

QString ExpectedDigest::normalized(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed)
        if (!c.isSpace())
            out += c.toLower();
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
    const bool lengthFitsChosen = chosen >= 0 && chosen < offered.size() && offered[chosen].hexDigits == expected.size();
    if (verdict.kind == Verdict::Kind::Mismatch && !lengthFitsChosen && isHex(expected)) {
        QStringList names;
        for (const Algorithm &a : offered)
            if (a.hexDigits == expected.size())
                names << a.name;
        verdict.likely = names.join(QStringLiteral(" или "));
    }
    return verdict;
}

QString ExpectedDigest::html(const Verdict &verdict)
{
    switch (verdict.kind) {
    case Verdict::Kind::None:
        return {};
    case Verdict::Kind::Match:
        return QStringLiteral("<span style='color:#2e7d32; font-size:11pt; font-weight:600;'>✓ совпадает</span>");
    case Verdict::Kind::Mismatch:
        break;
    }
    QString text = QStringLiteral("<span style='color:#c62828; font-size:11pt; font-weight:600;'>✗ не совпадает</span>");
    if (!verdict.likely.isEmpty())
        text += QStringLiteral(" — похоже на %1").arg(verdict.likely.toHtmlEscaped());
    return text;
}
