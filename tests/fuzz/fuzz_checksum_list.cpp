#include "ChecksumFile.h"
#include "FuzzCheck.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Names a list of sums is saved under: each hints an algorithm, or none does.
const std::array<const char *, 8> kListNames = {
    "SHA256SUMS", "disk.md5", "CHECKSUMS", "release.sha3-512", "x.sha1", "SHA384SUMS.txt", "sums", ""};

const char *tagOf(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm) {
    case QCryptographicHash::Md5: return "MD5";
    case QCryptographicHash::Sha1: return "SHA1";
    case QCryptographicHash::Sha224: return "SHA224";
    case QCryptographicHash::Sha256: return "SHA256";
    case QCryptographicHash::Sha384: return "SHA384";
    case QCryptographicHash::Sha512: return "SHA512";
    case QCryptographicHash::RealSha3_256: return "SHA3-256";
    case QCryptographicHash::RealSha3_512: return "SHA3-512";
    default: return nullptr;
    }
}

// The entry as `sha256sum --tag` writes it: a name with a line break or a
// backslash is escaped and the line marked with a leading backslash.
QByteArray taggedLine(const ChecksumEntry &entry)
{
    QByteArray name = entry.systemName;
    const bool escape = name.contains('\\') || name.contains('\n') || name.contains('\r');
    if (escape)
        name.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return (escape ? "\\" : "") + QByteArray(tagOf(entry.algorithm)) + " (" + name + ") = " + entry.hex.toLatin1();
}

} // namespace

// A list of sums as read from disk. The first byte picks the list's own file
// name, which hints the algorithm of untagged lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString listName = QString::fromLatin1(kListNames[data[0] % kListNames.size()]);
    const QByteArray content(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    const ChecksumList list = ChecksumFile::parse(content, listName);
    FUZZ_CHECK(!list.refused && !list.interrupted);
    // Every line is listed or counted as skipped at most once.
    FUZZ_CHECK(list.entries.size() + list.skippedLines <= content.count('\n') + 1);
    FUZZ_CHECK(list.skippedLines >= 0);

    QByteArray written;
    for (const ChecksumEntry &entry : list.entries) {
        FUZZ_CHECK(tagOf(entry.algorithm) != nullptr);
        FUZZ_CHECK(entry.hex.size() == 2 * QCryptographicHash::hashLength(entry.algorithm));
        for (QChar c : entry.hex)
            FUZZ_CHECK((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')));
        // The name stays inside the list's folder.
        const QByteArray &name = entry.systemName;
        FUZZ_CHECK(!name.isEmpty() && !name.contains('\0') && !name.startsWith('/'));
        for (const QByteArray &part : name.split('/'))
            FUZZ_CHECK(part != "..");
        FUZZ_CHECK(!entry.name.isEmpty());
        written += taggedLine(entry) + '\n';
    }

    // What was read, written out again in the tagged form, reads back the same.
    const ChecksumList again = ChecksumFile::parse(written, listName);
    FUZZ_CHECK(again.skippedLines == 0);
    FUZZ_CHECK(again.entries == list.entries);
    return 0;
}
