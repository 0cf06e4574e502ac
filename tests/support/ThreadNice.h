#pragma once

// The nice values of this process's threads, read from /proc (Linux).
#include <QDir>
#include <QFile>
#include <QList>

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

} // namespace testsupport
