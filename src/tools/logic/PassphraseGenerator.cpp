#include "PassphraseGenerator.h"

#include <QFile>
#include <QRandomGenerator>

#include <cmath>

namespace {

QStringList loadList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The word list %s is missing from the program", qPrintable(path));
    return PassphraseGenerator::parseWordList(file.readAll());
}

} // namespace

const QStringList &PassphraseGenerator::words(WordList list)
{
    static const QStringList russian = loadList(QStringLiteral(":/wordlists/russian.txt"));
    static const QStringList english = loadList(QStringLiteral(":/wordlists/english.txt"));
    return list == WordList::Russian ? russian : english;
}

QStringList PassphraseGenerator::parseWordList(const QByteArray &text)
{
    QStringList words;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray word = line.trimmed();
        if (!word.isEmpty() && !word.startsWith('#'))
            words << QString::fromUtf8(word);
    }
    return words;
}

quint32 PassphraseGenerator::uniformIndex(quint32 bound, QRandomGenerator &generator)
{
    // Not QRandomGenerator::bounded(): it scales a 32-bit draw by the bound,
    // which favours some results by one part in 2^32 / bound.
    return uniformIndex(bound, [&generator] { return generator.generate(); });
}

QString PassphraseGenerator::generate(const Options &options, QRandomGenerator &generator)
{
    return generate(options, words(options.list), generator);
}

QString PassphraseGenerator::generate(const Options &options, const QStringList &words, QRandomGenerator &generator)
{
    if (options.words < 1 || words.isEmpty())
        return {};
    QStringList chosen;
    chosen.reserve(options.words);
    for (int n = 0; n < options.words; ++n) {
        QString word = words.at(uniformIndex(static_cast<quint32>(words.size()), generator));
        if (options.capitals)
            word[0] = word.at(0).toUpper();
        chosen << word;
    }
    if (options.digit) {
        const quint32 at = uniformIndex(static_cast<quint32>(options.words), generator);
        chosen[at] += QChar(u'0' + uniformIndex(10, generator));
    }
    return chosen.join(options.separator);
}

double PassphraseGenerator::entropyBits(const Options &options, qsizetype listSize)
{
    if (options.words < 1 || listSize < 1)
        return 0;
    double bits = options.words * std::log2(static_cast<double>(listSize));
    // The digit is told apart from the letters, so each of the 10 × words
    // choices gives another phrase.
    if (options.digit)
        bits += std::log2(10.0 * options.words);
    return bits;
}
