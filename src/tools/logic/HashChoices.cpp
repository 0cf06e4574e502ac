#include "HashChoices.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char *, HashChoices::kCount> kNames = {
    "MD5", "SHA-1", "SHA-224", "SHA-256", "SHA-384", "SHA-512", "SHA3-256", "SHA3-512",
};

// The SHA3 entries are the FIPS 202 functions, not the earlier Keccak variants.
constexpr std::array<QCryptographicHash::Algorithm, HashChoices::kCount> kAlgorithms = {
    QCryptographicHash::Md5,          QCryptographicHash::Sha1,         QCryptographicHash::Sha224,
    QCryptographicHash::Sha256,       QCryptographicHash::Sha384,       QCryptographicHash::Sha512,
    QCryptographicHash::RealSha3_256, QCryptographicHash::RealSha3_512,
};

} // namespace

namespace HashChoices {

int clampedIndex(int index)
{
    return std::clamp(index, 0, kCount - 1);
}

QString name(int index)
{
    return QString::fromLatin1(kNames[static_cast<size_t>(clampedIndex(index))]);
}

QCryptographicHash::Algorithm algorithm(int index)
{
    return kAlgorithms[static_cast<size_t>(clampedIndex(index))];
}

QList<ExpectedDigest::Algorithm> offered()
{
    QList<ExpectedDigest::Algorithm> list;
    for (int i = 0; i < kCount; ++i)
        list.append({name(i), 2 * QCryptographicHash::hashLength(algorithm(i))});
    return list;
}

QString unreadableReason(FileHasher::Reason reason)
{
    switch (reason) {
    case FileHasher::Reason::NotFound: return QStringLiteral("Такого файла нет.");
    case FileHasher::Reason::IsFolder: return QStringLiteral("Это папка, а не файл.");
    case FileHasher::Reason::NoPermission: return QStringLiteral("Нет прав на чтение файла.");
    case FileHasher::Reason::NotRegular: return QStringLiteral("Это не обычный файл (устройство или канал).");
    case FileHasher::Reason::ReadFailed: return QStringLiteral("Ошибка при чтении файла.");
    case FileHasher::Reason::None: break;
    }
    return {};
}

} // namespace HashChoices
