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
    QString name{}; // the program's bare name, as a user would type it

    // The inherited environment with this command's variables set.
    [[nodiscard]] QProcessEnvironment processEnvironment() const;

    friend bool operator==(const ProgramCommand &a, const ProgramCommand &b)
    {
        return a.name == b.name && a.program == b.program && a.arguments == b.arguments
            && a.environment == b.environment;
    }
    friend bool operator!=(const ProgramCommand &a, const ProgramCommand &b) { return !(a == b); }
};

// The ping and trace rules of each system the application is built for, so
// that both are read, and tested, in one place.
enum class CommandSystem { Linux, Windows };

#ifdef Q_OS_WIN
inline constexpr CommandSystem kThisSystem = CommandSystem::Windows;
#else
inline constexpr CommandSystem kThisSystem = CommandSystem::Linux;
#endif

// What `ping` is asked to say of a request that gets no reply.
enum class LostRequests {
    AtTheEnd,     // counted in the closing summary, which is all the site check reads
    AsTheyHappen, // a line for each before the next request goes, for figures that follow the run
};

// `ping` on the system search path, looked up on every call, so one installed
// meanwhile is found; empty if there is none.
[[nodiscard]] QString pingProgram();
// Ten echo requests to `host`, one second's wait for each reply, the host last.
[[nodiscard]] QStringList pingArguments(const QString &host, CommandSystem system = kThisSystem,
                                        LostRequests lost = LostRequests::AtTheEnd);
// The variables that make `ping` print in the wording the parser knows.
[[nodiscard]] QList<QPair<QString, QString>> pingEnvironment(CommandSystem system = kThisSystem);
// The three above as one command.
[[nodiscard]] ProgramCommand pingCommand(const QString &host, CommandSystem system = kThisSystem,
                                         LostRequests lost = LostRequests::AtTheEnd);

// The first of `names` found on the system search path, each name also looked
// for in `extraDirs` before the next name is tried; empty if none.
[[nodiscard]] QString locateProgram(const QStringList &names, const QStringList &extraDirs);

// Route-trace programs to look for, best first, and the folders searched for
// them after the system search path.
[[nodiscard]] QStringList traceProgramNames(CommandSystem system = kThisSystem);
[[nodiscard]] QStringList traceSearchDirs(CommandSystem system = kThisSystem);

// This system's route-trace program, best first; empty if none is installed.
[[nodiscard]] QString locateTraceProgram();

// The arguments of a route trace of `host` with the program at `programPath`.
// Only a program named exactly "tracert" takes a hop limit.
[[nodiscard]] QStringList traceArguments(const QString &programPath, const QString &host);
// The same as a whole command.
[[nodiscard]] ProgramCommand traceCommand(const QString &programPath, const QString &host);
