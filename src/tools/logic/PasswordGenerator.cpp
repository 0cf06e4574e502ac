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

QString PasswordGenerator::similarCharacters()
{
    static const QString kSimilar = QStringLiteral("0Oo1lI");
    return kSimilar;
}

QStringList PasswordGenerator::chosenSets(const Sets &sets)
{
    QStringList chosen;
    for (const auto &[wanted, set] : {std::pair{sets.lower, lowerSet()}, std::pair{sets.upper, upperSet()},
                                      std::pair{sets.digits, digitSet()}, std::pair{sets.symbols, symbolSet()}}) {
        if (!wanted)
            continue;
        QString kept = set;
        if (sets.excludeSimilar)
            kept.removeIf([](QChar c) { return similarCharacters().contains(c); });
        chosen << kept;
    }
    return chosen;
}

QString PasswordGenerator::pool(const Sets &sets)
{
    return chosenSets(sets).join(QString());
}

QString PasswordGenerator::generate(const Sets &sets, int length, QRandomGenerator &generator)
{
    const QStringList chosen = chosenSets(sets);
    const QString all = chosen.join(QString());
    if (all.isEmpty())
        return {};

    auto draw = [&generator](const QString &from) {
        return from.at(static_cast<qsizetype>(generator.bounded(static_cast<quint32>(from.size()))));
    };
    QString password;
    password.reserve(length);
    // A random member of each set, never a fixed one: a known character in
    // every password would take most of a set's worth of guesses off.
    for (const QString &set : chosen)
        password += draw(set);
    while (password.size() < length)
        password += draw(all);

    shuffle(password, generator);
    return password;
}

QString PasswordGenerator::grouped(const QString &text, int size)
{
    if (size <= 0)
        return text;
    QStringList groups;
    for (qsizetype at = 0; at < text.size(); at += size)
        groups << text.mid(at, size);
    return groups.join(QLatin1Char(' '));
}

void PasswordGenerator::shuffle(QString &text, QRandomGenerator &generator)
{
    for (qsizetype i = text.size() - 1; i > 0; --i) {
        const auto j = static_cast<qsizetype>(generator.bounded(static_cast<quint32>(i + 1)));
        std::swap(text[i], text[j]);
    }
}
