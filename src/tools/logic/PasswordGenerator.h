#pragma once

#include <QString>
#include <QStringList>

class QRandomGenerator;

// Builds passwords from up to four character sets, with one character of
// every chosen set guaranteed and the positions shuffled.
class PasswordGenerator
{
public:
    struct Sets
    {
        bool lower = true;
        bool upper = true;
        bool digits = true;
        bool symbols = true;
        // Leaves out the characters of similarCharacters().
        bool excludeSimilar = false;

        friend bool operator==(const Sets &a, const Sets &b)
        {
            return a.lower == b.lower && a.upper == b.upper && a.digits == b.digits && a.symbols == b.symbols
                && a.excludeSimilar == b.excludeSimilar;
        }
    };

    [[nodiscard]] static QString lowerSet();
    [[nodiscard]] static QString upperSet();
    [[nodiscard]] static QString digitSet();
    [[nodiscard]] static QString symbolSet();

    // Characters easily taken for one another in many fonts: 0 O o 1 l I.
    [[nodiscard]] static QString similarCharacters();

    // The chosen sets in order (lower, upper, digits, symbols), each without
    // the similar characters when those are excluded.
    [[nodiscard]] static QStringList chosenSets(const Sets &sets);

    // The chosen sets joined in order; empty when none is chosen.
    [[nodiscard]] static QString pool(const Sets &sets);

    // A password of `length` characters: one character of every chosen set,
    // each drawn uniformly from its set, filled up with uniform draws from the
    // pool, then shuffled. Empty when no set is chosen.
    [[nodiscard]] static QString generate(const Sets &sets, int length, QRandomGenerator &generator);

    // The text in groups of `size` characters split by spaces, for reading a
    // long password aloud or off the screen (no set holds a space).
    [[nodiscard]] static QString grouped(const QString &text, int size);

    // Fisher–Yates from the end: every order equally likely.
    static void shuffle(QString &text, QRandomGenerator &generator);
};
