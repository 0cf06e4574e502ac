#include "ChecksumWriter.h"

#include <QDir>

#include <algorithm>

namespace ChecksumWriter {

QString fileName(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm) {
    case QCryptographicHash::Md5: return QStringLiteral("MD5SUMS");
    case QCryptographicHash::Sha1: return QStringLiteral("SHA1SUMS");
    case QCryptographicHash::Sha224: return QStringLiteral("SHA224SUMS");
    case QCryptographicHash::Sha256: return QStringLiteral("SHA256SUMS");
    case QCryptographicHash::Sha384: return QStringLiteral("SHA384SUMS");
    case QCryptographicHash::Sha512: return QStringLiteral("SHA512SUMS");
    case QCryptographicHash::RealSha3_256: return QStringLiteral("SHA3-256SUMS");
    case QCryptographicHash::RealSha3_512: return QStringLiteral("SHA3-512SUMS");
    default: break;
    }
    return QStringLiteral("CHECKSUMS");
}

QByteArray line(const QString &hex, const QByteArray &name)
{
    QByteArray escaped;
    escaped.reserve(name.size() + 2);
    bool any = false;
    for (const char c : name) {
        switch (c) {
        case '\\': escaped += "\\\\"; any = true; break;
        case '\n': escaped += "\\n"; any = true; break;
        case '\r': escaped += "\\r"; any = true; break;
        default: escaped += c; break;
        }
    }
    return (any ? QByteArray("\\") : QByteArray()) + hex.toLatin1() + "  " + escaped + '\n';
}

QByteArray content(QList<Listed> files)
{
    std::sort(files.begin(), files.end(), [](const Listed &a, const Listed &b) { return a.name < b.name; });
    QByteArray text;
    for (const Listed &file : files)
        text += line(file.hex, file.name);
    return text;
}

QString relativeName(const QString &sumsFolder, const QString &path)
{
    const QString name = QDir(sumsFolder).relativeFilePath(path);
    // Another drive gives an absolute path back; "..x" is a name, "../x" is not.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(name))
        return {};
    return name;
}

bool canList(const QString &sumsFolder, const QString &folder)
{
    const QString name = QDir(sumsFolder).relativeFilePath(folder);
    return name.isEmpty() || name == QLatin1String(".") || !relativeName(sumsFolder, folder).isEmpty();
}

QString summary(const Result &result, const QString &fileName)
{
    const QString unread = result.unreadable ? QStringLiteral(" (не прочитано: %1)").arg(result.unreadable) : QString();
    switch (result.outcome) {
    case Result::Outcome::Written:
        return QStringLiteral("Записано файлов: %1 — %2").arg(result.written).arg(fileName) + unread;
    case Result::Outcome::NothingToList:
        return QStringLiteral("В папке нет файлов для списка, %1 не записан").arg(fileName) + unread;
    case Result::Outcome::WriteFailed:
        return QStringLiteral("Не удалось записать %1.").arg(fileName);
    case Result::Outcome::Cancelled:
        return QStringLiteral("Создание %1 отменено.").arg(fileName);
    }
    return {};
}

} // namespace ChecksumWriter
