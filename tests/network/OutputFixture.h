#pragma once

#include <QFile>
#include <QString>

// A captured program output from tests/network/data, as text.
inline QString outputFixture(const QString &name)
{
    QFile f(QStringLiteral(ZELVARIX_TEST_DATA "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}
