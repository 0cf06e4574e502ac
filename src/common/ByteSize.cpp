#include "ByteSize.h"

namespace ByteSize {

QString text(qint64 bytes)
{
    constexpr double kMiB = 1024.0 * 1024.0;
    constexpr double kGiB = kMiB * 1024.0;
    const double value = static_cast<double>(bytes);
    if (value >= kGiB)
        return QString::number(value / kGiB, 'f', 1) + QStringLiteral(" ГБ");
    return QString::number(value / kMiB, 'f', 1) + QStringLiteral(" МБ");
}

} // namespace ByteSize
