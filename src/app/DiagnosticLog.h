#pragma once

#include <QByteArrayList>
#include <QString>

// The start-up log that lets a failed start be diagnosed: where it goes and
// what its header says.
namespace DiagnosticLog {

// Directory part of argv[0] before its last separator of either kind;
// empty when there is none or the separator is the first character.
[[nodiscard]] QString executableDirectory(const QString &argv0);

// The six header lines, each ending in a line feed. `startedAs` (the path
// the program was started by) is written as the bytes given, the directory in
// UTF-8 and QT_PLUGIN_PATH as the system gives it: raw bytes on POSIX, UTF-8 on
// Windows, whose 8-bit environment holds only what the ANSI code page can.
[[nodiscard]] QByteArrayList headerLines(const QByteArray &startedAs, const QString &exeDir);

} // namespace DiagnosticLog
