#pragma once

#include <QByteArrayList>
#include <QString>

// The start-up log that lets a failed start be diagnosed: where it goes and
// what its header says.
namespace DiagnosticLog {

// Directory part of argv[0] before its last separator of either kind;
// empty when there is none or the separator is the first character.
[[nodiscard]] QString executableDirectory(const QString &argv0);

// The six header lines, each ending in a line feed. argv[0] and
// QT_PLUGIN_PATH are written as raw bytes, the directory in local 8-bit.
[[nodiscard]] QByteArrayList headerLines(const QByteArray &argv0, const QString &exeDir);

} // namespace DiagnosticLog
