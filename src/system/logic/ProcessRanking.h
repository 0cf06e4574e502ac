#pragma once

// Which processes load the computer: the busiest by processor time between
// two readings and the largest by resident memory, as the CPU and memory
// pages list them.

#include "ProcessSample.h"

#include <QList>
#include <QString>

namespace ProcessRanking {

// How many processes a page lists.
inline constexpr int kListed = 5;

struct Row
{
    quint32 pid = 0;
    QString name;  // printable, never empty
    QString value; // "12.5%" or "512.0 МБ"

    friend bool operator==(const Row &a, const Row &b)
    {
        return a.pid == b.pid && a.name == b.name && a.value == b.value;
    }
    friend bool operator!=(const Row &a, const Row &b) { return !(a == b); }
};

// The rows to show, or, when there are none, the line shown instead.
struct Ranking
{
    QList<Row> rows;
    QString note;

    friend bool operator==(const Ranking &a, const Ranking &b) { return a.rows == b.rows && a.note == b.note; }
    friend bool operator!=(const Ranking &a, const Ranking &b) { return !(a == b); }
};

// The notes.
[[nodiscard]] QString measuringNote();   // no two readings to compare yet
[[nodiscard]] QString unavailableNote(); // the system listed no process
[[nodiscard]] QString idleNote();        // no process used the processor

// The `count` processes that used the most processor time between
// `previous` and `current`, each as a share of all `processors` over the
// time between the readings (100% is every core busy the whole time). A
// process is compared only with itself: same pid and start time (and the
// same name where the system gives no start time), so a pid handed to a new
// process is no spike; one that is new, gone or whose time went backwards is
// left out. No previous reading, or a clock that stood still or went back,
// gives the measuring note. Equal times are listed by pid.
[[nodiscard]] Ranking byCpu(const platform::ProcessSnapshot &previous, const platform::ProcessSnapshot &current,
                            int processors, int count = kListed);

// The `count` processes holding the most resident memory; those holding none
// (kernel threads) are left out. Equal sizes are listed by pid.
[[nodiscard]] Ranking byMemory(const platform::ProcessSnapshot &current, int count = kListed);

// A process's name as shown: bytes that are not UTF-8 and control characters
// become U+FFFD, so nothing a process calls itself can break a line; no name
// at all reads "PID <pid>".
[[nodiscard]] QString displayName(const std::string &name, quint32 pid);

// "12.5%" with one decimal; a share above 0 that would read 0.0 is "<0.1%".
[[nodiscard]] QString share(double percent);

} // namespace ProcessRanking
