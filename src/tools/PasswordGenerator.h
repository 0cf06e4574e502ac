#pragma once

#include <QString>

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
    };

    [[nodiscard]] static QString lowerSet();
    [[nodiscard]] static QString upperSet();
    [[nodiscard]] static QString digitSet();
    [[nodiscard]] static QString symbolSet();

    // The chosen sets joined in order; empty when none is chosen.
    [[nodiscard]] static QString pool(const Sets &sets);

    // A password of `length` characters: the first character of every chosen
    // set, filled up with uniform draws from the pool, then shuffled. Empty
    // when no set is chosen.
    [[nodiscard]] static QString generate(const Sets &sets, int length, QRandomGenerator &generator);

    // Fisher–Yates from the end: every order equally likely.
    static void shuffle(QString &text, QRandomGenerator &generator);
};
