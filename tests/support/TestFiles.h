#pragma once

// Small fixtures that many tests build: files, scripts and awkward strings.
// QtCore only, so logic tests can use them too.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// A string of one NUL character, which cuts C strings short.
inline QString nul()
{
    return QString(QChar(0));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file the owner may run, holding `body` as it is.
inline bool writeExecutable(const QString &path, const QByteArray &body)
{
    return writeFile(path, body) && QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// A shell script: `body` after a "#!/bin/sh" line.
inline bool writeScript(const QString &path, const QByteArray &body)
{
    return writeExecutable(path, "#!/bin/sh\n" + body);
}

// A file of `size` zero bytes that takes no disk space.
inline bool makeSparseFile(const QString &path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

// How many angle brackets a rich text holds: text put into a template whose
// markup count is unchanged was escaped.
inline int markupOf(const QString &html)
{
    return static_cast<int>(html.count(QLatin1Char('<')) + html.count(QLatin1Char('>')));
}

} // namespace testsupport
