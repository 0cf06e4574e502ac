#include "Base64Text.h"

#include <QByteArray>

QString Base64Text::encode(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString Base64Text::decode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    const QString result = QString::fromUtf8(QByteArray::fromBase64(bytes));
    if (result.contains(QChar(QChar::ReplacementCharacter)))
        return warning();
    return result;
}

QString Base64Text::warning()
{
    return QStringLiteral("⚠ Некорректные Base64-данные или данные не в UTF-8.");
}
