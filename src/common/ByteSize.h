#pragma once

#include <QString>
#include <QtGlobal>

// How added texts write a size: one decimal, in gigabytes of 2^30 bytes from
// 1 GiB up, else in megabytes of 2^20 ("0.5 МБ", "1.5 ГБ"). The memory and
// disks pages keep their own, older rules (SystemText).
namespace ByteSize {

[[nodiscard]] QString text(qint64 bytes);

} // namespace ByteSize
