#pragma once

// Helpers shared by the system tests: readable failure messages for the
// platform readings and scripted reading sources.

#include "Platform.h"

#include <QTest>

#include <deque>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(platform::CpuTimes)
Q_DECLARE_METATYPE(platform::MemInfo)

namespace QTest {
template<>
inline char *toString(const platform::CpuTimes &t)
{
    return qstrdup(QStringLiteral("(idle %1, total %2)").arg(t.idle).arg(t.total).toUtf8());
}
template<>
inline char *toString(const platform::MemInfo &m)
{
    return qstrdup(QStringLiteral("(total %1, avail %2, swap %3, swap free %4, valid %5)")
                       .arg(m.totalPhys).arg(m.availPhys).arg(m.swapTotal).arg(m.swapFree)
                       .arg(m.valid).toUtf8());
}
} // namespace QTest

// A reading source that hands out the given readings in order, then repeats the last.
template<typename T>
std::function<T()> scripted(std::deque<T> readings)
{
    auto queue = std::make_shared<std::deque<T>>(std::move(readings));
    return [queue] {
        const T next = queue->front();
        if (queue->size() > 1)
            queue->pop_front();
        return next;
    };
}

// Runs the page's refresh slot now, as its timer would.
inline void tick(QObject &page)
{
    QVERIFY(QMetaObject::invokeMethod(&page, "refresh"));
}
