#include "HostInput.h"

#include <QStringList>

namespace {

bool isDecimal(const QString &part)
{
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// "0x" with hexadecimal digits or none: inet_aton reads "0x" alone as 0.
bool isHexadecimal(const QString &part)
{
    if (part.size() < 2 || part.at(0) != QLatin1Char('0') || part.at(1).toLower() != QLatin1Char('x'))
        return false;
    for (const QChar c : part.mid(2)) {
        if (!isDecimal(QString(c)) && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

DottedForm dottedPartsForm(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    bool anyNumber = false;
    bool emptyPart = false;
    bool hex = false;
    for (const QString &part : parts) {
        if (part.isEmpty())
            emptyPart = true;
        else if (isHexadecimal(part))
            hex = anyNumber = true;
        else if (isDecimal(part))
            anyNumber = true;
        else
            return DottedForm::Name;
    }
    if (!anyNumber)
        return DottedForm::Name;
    if (emptyPart || parts.size() > 4)
        return DottedForm::Malformed;
    if (hex || parts.size() < 4)
        return DottedForm::Unclear;
    bool zeros = false;
    for (const QString &part : parts) {
        qsizetype lead = 0;
        while (lead < part.size() - 1 && part.at(lead) == QLatin1Char('0'))
            ++lead;
        // Judged without its zeros, as the person meant it.
        const QString digits = part.mid(lead);
        if (digits.size() > 3 || digits.toInt() > 255)
            return DottedForm::Malformed;
        zeros = zeros || lead > 0;
    }
    return zeros ? DottedForm::LeadingZeros : DottedForm::Plain;
}

} // namespace

DottedForm dottedForm(const QString &host)
{
    // As a name lookup maps them (IDNA): full-width digits and the other dots.
    QString text = host.trimmed().normalized(QString::NormalizationForm_KC);
    text.replace(QChar(0x3002), QLatin1Char('.')).replace(QChar(0xff61), QLatin1Char('.'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) {
            text.truncate(i);
            break;
        }
    }
    if (text.contains(QLatin1Char(':'))) {
        const QString tail = text.mid(text.lastIndexOf(QLatin1Char(':')) + 1);
        return tail.contains(QLatin1Char('.')) ? dottedPartsForm(tail) : DottedForm::Name;
    }
    return dottedPartsForm(text);
}

QString dottedFormProblem(const QString &host)
{
    const QString shown = host.trimmed();
    switch (dottedForm(host)) {
    case DottedForm::Name:
    case DottedForm::Plain:
        return {};
    case DottedForm::LeadingZeros:
        return QStringLiteral("Адрес %1 записан неоднозначно: уберите ведущие нули").arg(shown);
    case DottedForm::Unclear:
        return QStringLiteral("Адрес %1 записан неоднозначно: нужны четыре десятичных числа от 0 до 255 через точку")
            .arg(shown);
    case DottedForm::Malformed:
        return QStringLiteral("Адрес %1 записан неверно: нужны четыре десятичных числа от 0 до 255 через точку")
            .arg(shown);
    }
    return {};
}

HostCheck checkHost(const QString &typed, HostUse use)
{
    const QString host = typed.trimmed();
    if (host.isEmpty())
        return HostCheck::Empty;
    if (host.contains(QChar(0)))
        return HostCheck::Invalid;
    if (use == HostUse::ProgramArgument && host.startsWith(QLatin1Char('-')))
        return HostCheck::Invalid;
    const DottedForm form = dottedForm(host);
    if (form != DottedForm::Name && form != DottedForm::Plain)
        return HostCheck::Invalid;
    return HostCheck::Ok;
}

QString hostRefusalText(const QString &typed)
{
    const QString problem = dottedFormProblem(typed);
    return problem.isEmpty() ? QStringLiteral("Некорректный адрес.") : problem;
}
