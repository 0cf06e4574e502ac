#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QProcessEnvironment;

// A console program to start for a host: where it is, what it is given, and
// the variables it needs beside those the application inherited.
struct ProgramCommand
{
    QString program; // full path; empty when the program cannot be found
    QStringList arguments;
    QList<QPair<QString, QString>> environment;

    // The inherited environment with this command's variables set.
    [[nodiscard]] QProcessEnvironment processEnvironment() const;

    friend bool operator==(const ProgramCommand &a, const ProgramCommand &b)
    {
        return a.program == b.program && a.arguments == b.arguments && a.environment == b.environment;
    }
    friend bool operator!=(const ProgramCommand &a, const ProgramCommand &b) { return !(a == b); }
};

// Ten echo requests to `host` with the system's `ping`, looked up on every
// call so that one installed meanwhile is found.
[[nodiscard]] ProgramCommand pingCommand(const QString &host);

// The first of `names` found on the system search path, each name also looked
// for in `extraDirs` before the next name is tried; empty if none.
[[nodiscard]] QString locateProgram(const QStringList &names, const QStringList &extraDirs);

// This system's route-trace program, best first; empty if none is installed.
[[nodiscard]] QString locateTraceProgram();

// A route trace of `host` with the program at `programPath`. Only a program
// named exactly "tracert" takes a hop limit.
[[nodiscard]] ProgramCommand traceCommand(const QString &programPath, const QString &host);
