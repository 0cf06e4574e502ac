#include "PasswordStrength.h"

#include <cmath>
#include <functional>

namespace {

// Probability of one output string, and how many strings share it, both
// depend only on how many characters of each set it holds (n_i >= 1, summing
// to the length). A string is produced by every shuffle that puts a drawn
// character of each set i on one of its n_i places, so with k sets and pool p:
//   P = prod(n_i) * (L-k)! / L! / prod(s_i) / p^(L-k)
//   strings with those counts = L! / prod(n_i!) * prod(s_i^n_i)
double entropyOverCounts(const QList<int> &sizes, int length)
{
    const int k = static_cast<int>(sizes.size());
    double pool = 0;
    double logSizes = 0;
    for (int s : sizes) {
        pool += s;
        logSizes += std::log(s);
    }
    const double logFactorL = std::lgamma(length + 1.0);
    const double logConstant = std::lgamma(length - k + 1.0) - logFactorL - logSizes - (length - k) * std::log(pool);

    double entropy = 0; // in nats
    QList<int> counts(k, 0);
    std::function<void(int, int)> visit = [&](int set, int left) {
        if (set == k - 1) {
            counts[set] = left;
            double logP = logConstant;
            double logStrings = logFactorL;
            for (int i = 0; i < k; ++i) {
                logP += std::log(counts[i]);
                logStrings += counts[i] * std::log(sizes[i]) - std::lgamma(counts[i] + 1.0);
            }
            entropy -= std::exp(logStrings + logP) * logP;
            return;
        }
        for (int n = 1; n <= left - (k - 1 - set); ++n) {
            counts[set] = n;
            visit(set + 1, left - n);
        }
    };
    visit(0, length);
    return entropy / std::log(2.0);
}

} // namespace

double generationEntropyBits(const QList<int> &setSizes, int length)
{
    if (setSizes.isEmpty() || length < setSizes.size())
        return 0;
    for (int s : setSizes)
        if (s <= 0)
            return 0;
    return entropyOverCounts(setSizes, length);
}

PasswordStrength passwordStrength(double bits)
{
    PasswordStrength strength;
    strength.bits = bits > 0 ? static_cast<int>(std::floor(bits)) : 0;
    if (strength.bits >= 100)
        strength.level = PasswordStrength::Level::VeryStrong;
    else if (strength.bits >= 70)
        strength.level = PasswordStrength::Level::Strong;
    else if (strength.bits >= 45)
        strength.level = PasswordStrength::Level::Medium;
    return strength;
}

QString strengthWord(PasswordStrength::Level level)
{
    switch (level) {
    case PasswordStrength::Level::Weak:
        return QStringLiteral("слабый");
    case PasswordStrength::Level::Medium:
        return QStringLiteral("средний");
    case PasswordStrength::Level::Strong:
        return QStringLiteral("надёжный");
    case PasswordStrength::Level::VeryStrong:
        return QStringLiteral("очень надёжный");
    }
    return {};
}

QString strengthText(const PasswordStrength &strength)
{
    const int n = strength.bits;
    const int lastTwo = n % 100;
    const int last = n % 10;
    QString unit = QStringLiteral("бит");
    if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14))
        unit = QStringLiteral("бита");
    return QStringLiteral("%1 %2 — %3").arg(n).arg(unit, strengthWord(strength.level));
}
