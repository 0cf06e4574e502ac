#include "ChecksumFile.h"

#include "FileHasher.h"
#include "UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace {

struct Tag
{
    const char *name; // as the BSD form spells it, and as file names hint it (lower-cased)
    QCryptographicHash::Algorithm algorithm;
};

// Longest hints first, so "sha3-256" is not read as "sha256" or "sha3".
constexpr std::array<Tag, 8> kTags = {{
    {"SHA3-256", QCryptographicHash::RealSha3_256},
    {"SHA3-512", QCryptographicHash::RealSha3_512},
    {"SHA224", QCryptographicHash::Sha224},
    {"SHA256", QCryptographicHash::Sha256},
    {"SHA384", QCryptographicHash::Sha384},
    {"SHA512", QCryptographicHash::Sha512},
    {"SHA1", QCryptographicHash::Sha1},
    {"MD5", QCryptographicHash::Md5},
}};

int hexDigits(QCryptographicHash::Algorithm algorithm)
{
    return 2 * QCryptographicHash::hashLength(algorithm);
}

bool hintedAlgorithm(const QString &fileName, QCryptographicHash::Algorithm *algorithm)
{
    const QString lower = fileName.toLower();
    for (const Tag &tag : kTags) {
        if (lower.contains(QString::fromLatin1(tag.name).toLower())) {
            *algorithm = tag.algorithm;
            return true;
        }
    }
    return false;
}

bool algorithmForLength(qsizetype digits, QCryptographicHash::Algorithm *algorithm)
{
    // SHA-2 first: untagged 64 and 128 digit lines come from sha256sum and sha512sum.
    for (QCryptographicHash::Algorithm candidate :
         {QCryptographicHash::Md5, QCryptographicHash::Sha1, QCryptographicHash::Sha224, QCryptographicHash::Sha256,
          QCryptographicHash::Sha384, QCryptographicHash::Sha512}) {
        if (hexDigits(candidate) == digits) {
            *algorithm = candidate;
            return true;
        }
    }
    return false;
}

// The escapes sha256sum writes: "\\", "\n" and "\r"; anything else is malformed.
bool unescape(QByteArray *name)
{
    QByteArray out;
    out.reserve(name->size());
    for (qsizetype i = 0; i < name->size(); ++i) {
        const char c = name->at(i);
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= name->size())
            return false;
        switch (name->at(i)) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    *name = out;
    return true;
}

// Windows may drop the dots and spaces that end a name, so a part such as
// ".. " or "..." is refused as ".." is; only such odd names pay for it.
bool climbsOnWindows(const QByteArray &part)
{
    qsizetype end = part.size();
    while (end > 0 && (part.at(end - 1) == '.' || part.at(end - 1) == ' '))
        --end;
    return end == 0 && part.count('.') >= 2;
}

// A name that stays inside the checksum file's folder.
bool isSafeName(const QByteArray &name, ChecksumFile::NameRule rule)
{
    if (name.isEmpty() || name.contains('\0') || name.startsWith('/'))
        return false;
    if (rule == ChecksumFile::NameRule::Posix) {
        for (const QByteArray &part : name.split('/'))
            if (part == "..")
                return false;
        return true;
    }
    // A leading backslash is the drive's root or a share; ':' names a drive or a stream.
    if (name.startsWith('\\') || name.contains(':'))
        return false;
    QByteArray slashed = name;
    slashed.replace('\\', '/');
    for (const QByteArray &part : slashed.split('/'))
        if (climbsOnWindows(part))
            return false;
    return true;
}

// How a listed name is shown, and the bytes it is opened by.
struct NameCodec
{
    explicit NameCodec(const QByteArray &content)
    {
#ifdef Q_OS_WIN
        QStringDecoder probe(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = probe.decode(content); // decoding happens on the conversion
        Q_UNUSED(decoded);
        utf8 = !probe.hasError();
#else
        Q_UNUSED(content);
#endif
    }

    QString shown(const QByteArray &bytes) const
    {
#ifdef Q_OS_WIN
        return utf8 ? QString::fromUtf8(bytes) : QString::fromLocal8Bit(bytes);
#else
        return QFile::decodeName(bytes);
#endif
    }

    QByteArray opened(const QByteArray &bytes, const QString &name) const
    {
#ifdef Q_OS_WIN
        Q_UNUSED(bytes);
        return FileHasher::systemName(name);
#else
        Q_UNUSED(name);
        return bytes;
#endif
    }

    bool utf8 = true;
};

} // namespace

ChecksumList ChecksumFile::parse(const QByteArray &content, const QString &fileName, const std::atomic<bool> *cancel,
                                 NameRule rule)
{
    ChecksumList list;
    if (content.size() > kMaxBytes) {
        list.refused = true;
        return list;
    }
    QCryptographicHash::Algorithm hinted = QCryptographicHash::Sha256;
    const bool hasHint = hintedAlgorithm(fileName, &hinted);

    // Lines are matched as Latin-1 so that every byte of a name survives.
    static const QRegularExpression bsd(QStringLiteral("^([A-Z0-9-]+) ?\\((.*)\\) ?= ?([0-9A-Fa-f]+)$"));
    static const QRegularExpression gnu(QStringLiteral("^([0-9A-Fa-f]+) [ *]?(.*)$"));

    const NameCodec codec(content);
    for (QByteArray line : content.split('\n')) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            list.interrupted = true;
            return list;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype start = 0;
        while (start < line.size() && (line.at(start) == ' ' || line.at(start) == '\t'))
            ++start;
        line = line.mid(start);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (list.entries.size() >= kMaxEntries) {
            ++list.skippedLines;
            continue;
        }
        const bool escaped = line.startsWith('\\');
        if (escaped)
            line.remove(0, 1);

        const QString text = QString::fromLatin1(line);
        ChecksumEntry entry;
        QByteArray name;
        bool known = false;
        const QRegularExpressionMatch m = bsd.match(text);
        for (const Tag &tag : kTags) {
            if (m.hasMatch() && m.captured(1) == QLatin1String(tag.name)) {
                entry.algorithm = tag.algorithm;
                known = true;
            }
        }
        if (known) {
            name = m.captured(2).toLatin1();
            entry.hex = m.captured(3).toLower();
        } else if (const QRegularExpressionMatch g = gnu.match(text); g.hasMatch()) {
            entry.hex = g.captured(1).toLower();
            name = g.captured(2).toLatin1();
            known = hasHint ? (entry.algorithm = hinted, true) : algorithmForLength(entry.hex.size(), &entry.algorithm);
        }
        if (!known || entry.hex.size() != hexDigits(entry.algorithm) || (escaped && !unescape(&name))
            || !isSafeName(name, rule)) {
            ++list.skippedLines;
            continue;
        }
        entry.name = codec.shown(name);
        entry.systemName = codec.opened(name, entry.name);
        list.entries << entry;
    }
    return list;
}

ChecksumFile::Read ChecksumFile::read(const QString &path, const std::atomic<bool> *cancel)
{
    Read result;
    platform::UserFile file;
    if (!file.open(FileHasher::systemName(path).toStdString()))
        return result;
    // Read on to the end: a read that fails part way gives a short first read
    // and the error only on the next, and a list read in part would pass over
    // the lines after the failure.
    // Not zeroed: filling 16 MiB cost a long list's check a fifth of its time,
    // and only the pages read into are ever touched.
    QByteArray text(kMaxBytes + 1, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < text.size()) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            result.outcome = Read::Outcome::Interrupted;
            return result;
        }
        const qint64 got = file.read(text.data() + filled, static_cast<std::size_t>(text.size() - filled));
        if (got < 0)
            return result;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > kMaxBytes)
        return result;
    text.truncate(filled);
    result.list = parse(text, QFileInfo(path).fileName(), cancel);
    if (result.list.interrupted)
        result.outcome = Read::Outcome::Interrupted;
    else if (result.list.refused || result.list.entries.isEmpty())
        result.outcome = Read::Outcome::Empty;
    else
        result.outcome = Read::Outcome::Listed;
    return result;
}

QString ChecksumFile::summary(const QList<ChecksumCheck> &checks, int skippedLines)
{
    int counts[4] = {0, 0, 0, 0};
    for (const ChecksumCheck &check : checks)
        ++counts[static_cast<int>(check.status)];
    QStringList parts;
    parts << QStringLiteral("совпадают: %1").arg(counts[int(ChecksumStatus::Match)]);
    if (counts[int(ChecksumStatus::Mismatch)])
        parts << QStringLiteral("не совпадают: %1").arg(counts[int(ChecksumStatus::Mismatch)]);
    if (counts[int(ChecksumStatus::Missing)])
        parts << QStringLiteral("нет файла: %1").arg(counts[int(ChecksumStatus::Missing)]);
    if (counts[int(ChecksumStatus::Unreadable)])
        parts << QStringLiteral("не читаются: %1").arg(counts[int(ChecksumStatus::Unreadable)]);
    if (skippedLines)
        parts << QStringLiteral("пропущено строк: %1").arg(skippedLines);
    return QStringLiteral("Проверено файлов: %1 — %2").arg(checks.size()).arg(parts.join(QStringLiteral(", ")));
}

QString ChecksumFile::statusText(ChecksumStatus status)
{
    switch (status) {
    case ChecksumStatus::Match: return QStringLiteral("✓ совпадает");
    case ChecksumStatus::Mismatch: return QStringLiteral("✗ не совпадает");
    case ChecksumStatus::Missing: return QStringLiteral("✗ нет файла");
    case ChecksumStatus::Unreadable: return QStringLiteral("✗ не читается");
    }
    return {};
}
