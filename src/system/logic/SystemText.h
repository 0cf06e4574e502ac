#pragma once

#include <QString>
#include <QtGlobal>

// How the system pages write their figures.
namespace SystemText {

// "%1 д %2 ч %3 мин"; seconds are dropped.
[[nodiscard]] QString uptime(quint64 milliseconds);

// Always gigabytes of 2^30 bytes with two decimals: 512 MiB reads "0.50 ГБ".
[[nodiscard]] QString memoryBytes(quint64 bytes);

// Gigabytes from 1 GiB up, else megabytes with one decimal; nothing at all
// (zero or less) shows as a dash.
[[nodiscard]] QString diskBytes(qint64 bytes);

// Share of a volume in use, in whole percent truncated, within 0 … 100;
// a volume without size is 0 % full.
[[nodiscard]] int fillPercentage(qint64 total, qint64 used);

} // namespace SystemText
