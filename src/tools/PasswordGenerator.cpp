#include "PasswordGenerator.h"

#include <QRandomGenerator>

#include <utility>

QString PasswordGenerator::lowerSet()
{
    static const QString kLower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    return kLower;
}

QString PasswordGenerator::upperSet()
{
    static const QString kUpper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return kUpper;
}

QString PasswordGenerator::digitSet()
{
    static const QString kDigits = QStringLiteral("0123456789");
    return kDigits;
}

QString PasswordGenerator::symbolSet()
{
    static const QString kSymbols = QStringLiteral("!@#$%^&*()-_=+[]{};:,.<>?");
    return kSymbols;
}

QString PasswordGenerator::pool(const Sets &sets)
{
    QString all;
    if (sets.lower)
        all += lowerSet();
    if (sets.upper)
        all += upperSet();
    if (sets.digits)
        all += digitSet();
    if (sets.symbols)
        all += symbolSet();
    return all;
}

QString PasswordGenerator::generate(const Sets &sets, int length, QRandomGenerator &generator)
{
    const QString all = pool(sets);
    if (all.isEmpty())
        return {};

    QString password;
    password.reserve(length);
    if (sets.lower)
        password += lowerSet().front();
    if (sets.upper)
        password += upperSet().front();
    if (sets.digits)
        password += digitSet().front();
    if (sets.symbols)
        password += symbolSet().front();

    const auto poolSize = static_cast<quint32>(all.size());
    while (password.size() < length)
        password += all.at(static_cast<qsizetype>(generator.bounded(poolSize)));

    shuffle(password, generator);
    return password;
}

void PasswordGenerator::shuffle(QString &text, QRandomGenerator &generator)
{
    for (qsizetype i = text.size() - 1; i > 0; --i) {
        const auto j = static_cast<qsizetype>(generator.bounded(static_cast<quint32>(i + 1)));
        std::swap(text[i], text[j]);
    }
}
