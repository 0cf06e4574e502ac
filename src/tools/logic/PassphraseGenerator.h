#pragma once

#include <QString>
#include <QStringList>

class QRandomGenerator;

// Passphrases: words drawn uniformly and independently from a word list
// shipped with the program, joined by a separator.
class PassphraseGenerator
{
public:
    enum class WordList { Russian, English };

    static constexpr int kMinWords = 3;
    static constexpr int kMaxWords = 12;
    static constexpr int kDefaultWords = 5;

    struct Options
    {
        int words = kDefaultWords;
        QString separator = QStringLiteral("-");
        WordList list = WordList::Russian;
        // The first letter of every word upper case: the same for every
        // phrase, so it adds nothing to guess.
        bool capitals = false;
        // One digit 0–9 appended to one word, both chosen uniformly.
        bool digit = false;

        friend bool operator==(const Options &a, const Options &b)
        {
            return a.words == b.words && a.separator == b.separator && a.list == b.list && a.capitals == b.capitals
                && a.digit == b.digit;
        }
    };

    // The words of a list, read once from the program's resources.
    [[nodiscard]] static const QStringList &words(WordList list);

    // The words of a list file: one a line; blank lines and lines that start
    // with '#' are left out.
    [[nodiscard]] static QStringList parseWordList(const QByteArray &text);

    // A phrase from the chosen list. Empty for fewer than one word.
    [[nodiscard]] static QString generate(const Options &options, QRandomGenerator &generator);
    // The same from the words given.
    [[nodiscard]] static QString generate(const Options &options, const QStringList &words,
                                          QRandomGenerator &generator);

    // The entropy of the phrases `options` gives, in bits, for a list of
    // `listSize` distinct words of letters: words × log2(listSize), plus
    // log2(10 × words) for the digit (which digit, after which word). The
    // separator and the capitals are taken as known.
    [[nodiscard]] static double entropyBits(const Options &options, qsizetype listSize);

    // A uniform draw from 0 … bound − 1 (bound ≥ 1) out of 32-bit draws of
    // `next`. Draws below 2^32 mod bound are drawn again, so that every
    // result has exactly the same count of 32-bit values behind it.
    template<typename Next>
    [[nodiscard]] static quint32 uniformIndex(quint32 bound, Next &&next)
    {
        const quint32 rejected = (0U - bound) % bound;
        for (;;) {
            const quint32 value = next();
            if (value >= rejected)
                return value % bound;
        }
    }
    [[nodiscard]] static quint32 uniformIndex(quint32 bound, QRandomGenerator &generator);
};
