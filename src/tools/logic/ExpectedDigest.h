#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comparing a digest the user pasted with the one computed.
namespace ExpectedDigest {

struct Algorithm
{
    QString name;  // as the selector shows it
    int hexDigits; // length of its digest in hex
};

struct Verdict
{
    enum class Kind { None, Match, Mismatch };
    Kind kind = Kind::None;
    // When the pasted length is not the chosen algorithm's: the offered
    // algorithms of that length, "SHA-256 или SHA3-256"; empty otherwise.
    QString likely;
    // The characters of the pasted text that are neither hex digits nor
    // separators, each once, in order; empty when there are none.
    QString foreign;
    // When several digests were compared: the algorithm of the one that matched.
    QString matched;

    friend bool operator==(const Verdict &a, const Verdict &b)
    {
        return a.kind == b.kind && a.likely == b.likely && a.foreign == b.foreign && a.matched == b.matched;
    }
};

// Lower case, without what web pages and tools put between digits: white
// space, invisible format characters (a zero-width space, a byte order mark),
// ':' and '-'.
[[nodiscard]] QString normalized(const QString &typed);

// None when nothing was typed or no digest was computed.
[[nodiscard]] Verdict check(const QString &typed, const QString &actualHex, const QList<Algorithm> &offered,
                            int chosen);

// Against every digest computed of one file, each with its algorithm's name:
// a Match names the algorithm whose digest it equals. None when nothing was
// typed or nothing computed.
[[nodiscard]] Verdict checkAny(const QString &typed, const QList<Algorithm> &algorithms, const QStringList &hex);

// The verdict as rich text in the page's green or red; empty for None.
[[nodiscard]] QString html(const Verdict &verdict);

} // namespace ExpectedDigest
