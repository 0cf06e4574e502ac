#pragma once

// What df says of the mounted file systems, in bytes, for the disks page's
// figures to be held against.

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

struct DfFigures
{
    qint64 size = 0;
    qint64 used = 0;
    qint64 available = 0;
};

// Mount point → figures from `df -B1 --output=size,used,avail,target`; the
// mount point comes last, so spaces in it survive. Empty if df failed.
inline QHash<QString, DfFigures> readDf()
{
    QProcess df;
    df.start(QStringLiteral("df"), {QStringLiteral("-B1"), QStringLiteral("--output=size,used,avail,target")});
    if (!df.waitForFinished(30000) || df.exitStatus() != QProcess::NormalExit)
        return {};
    QHash<QString, DfFigures> figures;
    const QStringList lines = QString::fromUtf8(df.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 4)
            continue;
        DfFigures f;
        bool ok[3] = {};
        f.size = fields[0].toLongLong(&ok[0]);
        f.used = fields[1].toLongLong(&ok[1]);
        f.available = fields[2].toLongLong(&ok[2]);
        if (ok[0] && ok[1] && ok[2])
            figures.insert(line.trimmed().section(QLatin1Char(' '), 3, -1, QString::SectionSkipEmpty), f);
    }
    return figures;
}
