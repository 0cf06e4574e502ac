#pragma once

#include "ExpectedDigest.h"
#include "FileHasher.h"

#include <QCryptographicHash>
#include <QList>
#include <QString>

// The algorithms the hash page offers, in the order of its list, and what it
// says of a file it could not read.
namespace HashChoices {

inline constexpr int kCount = 8;
inline constexpr int kDefault = 3; // SHA-256

// The index is clamped to the list.
[[nodiscard]] QString name(int index);
[[nodiscard]] QCryptographicHash::Algorithm algorithm(int index);
[[nodiscard]] int clampedIndex(int index);
// Each offered algorithm with the length of its digest in hex digits.
[[nodiscard]] QList<ExpectedDigest::Algorithm> offered();

// Why a file could not be hashed, as a sentence; empty for Reason::None.
[[nodiscard]] QString unreadableReason(FileHasher::Reason reason);

} // namespace HashChoices
