#include "HashProgress.h"

#include "ByteSize.h"

#include <QString>

#include <algorithm>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
// Too short a time gives a wild speed.
constexpr qint64 kMinElapsedMs = 300;

QString duration(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 с").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 мин %2 с").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 ч %2 мин").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString HashProgress::describe(qint64 done, qint64 total, qint64 elapsedMs)
{
    QString text = total > 0 && done <= total ? QStringLiteral("%1 из %2").arg(ByteSize::text(done), ByteSize::text(total)) : ByteSize::text(done);
    if (elapsedMs < kMinElapsedMs || done <= 0)
        return text;
    const double bytesPerSecond = double(done) * 1000.0 / double(elapsedMs);
    text += QStringLiteral(" · %1 МБ/с").arg(QString::number(bytesPerSecond / kMiB, 'f', 0));
    if (total > 0 && done <= total) {
        const auto left = static_cast<qint64>(double(total - done) / bytesPerSecond + 0.5);
        text += QStringLiteral(" · осталось %1").arg(duration(left));
    }
    return text;
}

int HashProgress::permille(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    return static_cast<int>(std::clamp<qint64>(done * 1000 / total, 0, 1000));
}
