#pragma once

// The nice values of this process's threads, read from /proc (Linux).
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

namespace testsupport {

// Field 19 of a thread's stat line, counted after the parenthesised name,
// which may itself hold spaces.
inline QList<int> threadNiceValues()
{
    QList<int> values;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // After the name: state is field 3, nice field 19.
        if (fields.size() > 16)
            values << fields.at(16).toInt();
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
// thread more than the `threadsBefore` there were runs at a lower priority
// than the process and every other at the process's; else what differs.
inline QString oneThreadLowered(const QList<int> &now, int threadsBefore)
{
    const int process = processNice();
    int lower = 0;
    int same = 0;
    for (int nice : now) {
        lower += nice > process ? 1 : 0;
        same += nice == process ? 1 : 0;
    }
    if (now.size() == threadsBefore + 1 && lower == 1 && same == threadsBefore)
        return {};
    return QStringLiteral("%1 threads (%2 before): %3 lower than the process's nice %4, %5 at it")
        .arg(now.size())
        .arg(threadsBefore)
        .arg(lower)
        .arg(process)
        .arg(same);
}

} // namespace testsupport
