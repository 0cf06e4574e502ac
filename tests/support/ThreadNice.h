#pragma once

// The nice values of this process's threads, read from /proc (Linux).
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

namespace testsupport {

// The nice value of each of this process's threads, by thread id: field 19
// of a thread's stat line, counted after the parenthesised name, which may
// itself hold spaces.
inline QMap<int, int> threadNiceValues()
{
    QMap<int, int> values;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // After the name: state is field 3, nice field 19.
        if (fields.size() > 16)
            values.insert(tid.toInt(), fields.at(16).toInt());
    }
    return values;
}

// The nice value of the calling thread's process as a whole (its main thread).
inline int processNice()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(16).toInt();
}

// Empty when, of `now` (the nice values read while a job runs), exactly one
// thread runs at a lower priority than the process, one that was not among
// `before`, and every other at the process's; else what differs. Threads of
// earlier work that ended in between do not count.
inline QString oneNewThreadLowered(const QMap<int, int> &now, const QMap<int, int> &before)
{
    const int process = processNice();
    QList<int> lowered;
    int others = 0;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (it.value() > process)
            lowered << it.key();
        else if (it.value() < process)
            ++others;
    }
    if (lowered.size() == 1 && !before.contains(lowered.first()) && others == 0)
        return {};
    int loweredBefore = 0;
    for (int tid : lowered)
        loweredBefore += before.contains(tid) ? 1 : 0;
    return QStringLiteral("%1 threads (%2 before): %3 lower than the process's nice %4 (%5 of them there before), "
                          "%6 higher")
        .arg(now.size())
        .arg(before.size())
        .arg(lowered.size())
        .arg(process)
        .arg(loweredBefore)
        .arg(others);
}

} // namespace testsupport
