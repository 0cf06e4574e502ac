#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

// The pieces of a checksum file as `sha256sum` writes it, for a list of the
// files of a folder: its usual name, its lines, their order, the names in them.
namespace ChecksumWriter {

// "SHA256SUMS", "MD5SUMS", "SHA3-256SUMS": the name such a list usually has,
// which ChecksumFile reads the algorithm back from. "CHECKSUMS" for an
// algorithm the hash page does not offer.
[[nodiscard]] QString fileName(QCryptographicHash::Algorithm algorithm);

// "<hex>  name\n". A name holding a backslash, a line feed or a carriage
// return has them written "\\", "\n" and "\r", and the line starts with a
// backslash, so that the name survives the line ending.
[[nodiscard]] QByteArray line(const QString &hex, const QByteArray &name);

// A file to list: its name relative to the checksum file's folder, in the
// system's bytes (FileHasher::systemName), and its digest.
struct Listed
{
    QByteArray name;
    QString hex;
};

// Every line, in the byte order of the names, so that the same folder always
// gives the same file.
[[nodiscard]] QByteArray content(QList<Listed> files);

// `path` relative to `sumsFolder` with "/" between folders; empty unless it
// lies inside that folder.
[[nodiscard]] QString relativeName(const QString &sumsFolder, const QString &path);
// Whether a checksum file in `sumsFolder` can name the files of `folder`:
// the same folder or one inside it. A list elsewhere would need "../" names,
// which checkers refuse.
[[nodiscard]] bool canList(const QString &sumsFolder, const QString &folder);

struct Result
{
    enum class Outcome { Written, NothingToList, WriteFailed, Cancelled };
    Outcome outcome = Outcome::Cancelled;
    int written = 0;    // files listed in the checksum file
    int unreadable = 0; // files found but not read, so not listed
};

// "Записано файлов: 3 — SHA256SUMS (не прочитано: 1)", or why nothing was written.
[[nodiscard]] QString summary(const Result &result, const QString &fileName);

} // namespace ChecksumWriter
