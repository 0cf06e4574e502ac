#pragma once

#include <QList>
#include <QString>

// How hard the generator's output is to guess, and the word the page shows for it.
struct PasswordStrength
{
    enum class Level { Weak, Medium, Strong, VeryStrong };

    int bits = 0;
    Level level = Level::Weak;

    friend bool operator==(const PasswordStrength &a, const PasswordStrength &b)
    {
        return a.bits == b.bits && a.level == b.level;
    }
};

// The exact Shannon entropy, in bits, of what the generator outputs for sets
// of the given sizes (disjoint, all chosen) and a length of at least one
// character per set: one uniform draw from each set, the rest uniform from
// their union, then a uniform shuffle. 0 for no set.
[[nodiscard]] double generationEntropyBits(const QList<int> &setSizes, int length);

// Whole bits, rounded down, and their level: below 45 weak, below 70 medium,
// below 100 strong, from 100 on very strong.
[[nodiscard]] PasswordStrength passwordStrength(double bits);

// "слабый", "средний", "надёжный" or "очень надёжный".
[[nodiscard]] QString strengthWord(PasswordStrength::Level level);

// "102 бита — очень надёжный".
[[nodiscard]] QString strengthText(const PasswordStrength &strength);
