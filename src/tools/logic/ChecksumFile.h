#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

#include <atomic>

// One line of a checksum file: a file name relative to the file's folder and
// the digest it should have.
struct ChecksumEntry
{
    QString name;
    QString hex; // lower case
    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256;
    // The name as the system knows it (FileHasher::systemName), kept from the
    // list's bytes: `name` is for the screen and may carry replacement
    // characters. Empty: taken from `name`.
    QByteArray systemName;

    friend bool operator==(const ChecksumEntry &a, const ChecksumEntry &b)
    {
        return a.name == b.name && a.hex == b.hex && a.algorithm == b.algorithm && a.systemName == b.systemName;
    }
};

struct ChecksumList
{
    QList<ChecksumEntry> entries;
    int skippedLines = 0; // malformed, unknown or unsafe lines (blank and comment lines aside)
    bool refused = false; // too large to be a checksum file
    bool interrupted = false; // cancelled part way; entries hold the lines before

    friend bool operator==(const ChecksumList &a, const ChecksumList &b)
    {
        return a.entries == b.entries && a.skippedLines == b.skippedLines && a.refused == b.refused;
    }
};

enum class ChecksumStatus { Match, Mismatch, Missing, Unreadable };

struct ChecksumCheck
{
    ChecksumEntry entry;
    ChecksumStatus status = ChecksumStatus::Missing;

    friend bool operator==(const ChecksumCheck &a, const ChecksumCheck &b)
    {
        return a.entry == b.entry && a.status == b.status;
    }
};

namespace ChecksumFile {

constexpr qint64 kMaxBytes = qint64(16) << 20;
constexpr int kMaxEntries = 100000;

// Which system's paths decide whether a listed name stays in the list's
// folder. On Windows a backslash separates folders too, and a drive ("C:x",
// "C:\x"), a share or device path (two backslashes first) or a stream
// ("name:stream") leaves it.
enum class NameRule { Posix, Windows };
#ifdef Q_OS_WIN
constexpr NameRule kSystemNameRule = NameRule::Windows;
#else
constexpr NameRule kSystemNameRule = NameRule::Posix;
#endif

// Lines as `sha256sum` writes them ("<hex>  name", "<hex> *name", names with
// backslash escapes after a leading "\") and in the BSD form
// "SHA256 (name) = <hex>". `fileName` (the checksum file's own name, such as
// "SHA256SUMS" or "disk.md5") picks the algorithm of untagged lines; without a
// hint the digest length does, SHA-2 over SHA-3 as `sha*sum` write it.
// Absolute names and names that climb out of the folder, as `rule` reads
// them, are skipped. Stops at a line when `cancel` becomes true (the list is
// then interrupted).
// On Windows a list that is valid UTF-8 is read as UTF-8 (as Linux tools and
// Git for Windows write it), any other in the ANSI code page.
[[nodiscard]] ChecksumList parse(const QByteArray &content, const QString &fileName,
                                 const std::atomic<bool> *cancel = nullptr, NameRule rule = kSystemNameRule);

struct Read
{
    enum class Outcome { Listed, Unreadable, Empty, Interrupted };
    Outcome outcome = Outcome::Unreadable;
    ChecksumList list;
};

// Opens the checksum file at `path` (regular files only, judged on the open
// file), reads it to the end and parses it. Unreadable on any read error or
// when larger than kMaxBytes; Empty when it lists nothing.
[[nodiscard]] Read read(const QString &path, const std::atomic<bool> *cancel = nullptr);

// "Проверено файлов: 4 — совпадают: 2, не совпадают: 1, нет файла: 1".
[[nodiscard]] QString summary(const QList<ChecksumCheck> &checks, int skippedLines);

// The text of a result cell: "✓ совпадает", "✗ не совпадает", ...
[[nodiscard]] QString statusText(ChecksumStatus status);

} // namespace ChecksumFile
