#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

// One line of a checksum file: a file name relative to the file's folder and
// the digest it should have.
struct ChecksumEntry
{
    QString name;
    QString hex; // lower case
    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256;

    friend bool operator==(const ChecksumEntry &a, const ChecksumEntry &b)
    {
        return a.name == b.name && a.hex == b.hex && a.algorithm == b.algorithm;
    }
};

struct ChecksumList
{
    QList<ChecksumEntry> entries;
    int skippedLines = 0; // malformed, unknown or unsafe lines (blank and comment lines aside)
    bool refused = false; // too large to be a checksum file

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

// Lines as `sha256sum` writes them ("<hex>  name", "<hex> *name", names with
// backslash escapes after a leading "\") and in the BSD form
// "SHA256 (name) = <hex>". `fileName` (the checksum file's own name, such as
// "SHA256SUMS" or "disk.md5") picks the algorithm of untagged lines; without a
// hint the digest length does, SHA-2 over SHA-3 as `sha*sum` write it.
// Absolute names and names that climb out of the folder are skipped.
[[nodiscard]] ChecksumList parse(const QByteArray &content, const QString &fileName);

// "Проверено файлов: 4 — совпадают: 2, не совпадают: 1, нет файла: 1".
[[nodiscard]] QString summary(const QList<ChecksumCheck> &checks, int skippedLines);

// The text of a result cell: "✓ совпадает", "✗ не совпадает", ...
[[nodiscard]] QString statusText(ChecksumStatus status);

} // namespace ChecksumFile
