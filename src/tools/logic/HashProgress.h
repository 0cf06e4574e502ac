#pragma once

#include <QtGlobal>

class QString;

// The line under way while a file is hashed: bytes done of total, speed and
// time left, "1.5 ГБ из 4.0 ГБ · 612 МБ/с · осталось 4 с".
namespace HashProgress {

// Speed and time left are left out until there is something to base them on.
[[nodiscard]] QString describe(qint64 done, qint64 total, qint64 elapsedMs);

// 0 … 1000 for a progress bar; 0 when the total is unknown.
[[nodiscard]] int permille(qint64 done, qint64 total);

} // namespace HashProgress
