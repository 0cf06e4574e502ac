#pragma once

#include "ProgramCommand.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>

class ProgramStopper;

// What a program run asked for a typed host came to before anything ran.
enum class HostRunStart {
    Started,        // the program was asked to start (a failed start is reported by failed())
    EmptyHost,      // nothing but blanks was typed
    InvalidHost,    // the host cannot be passed on safely
    ProgramMissing, // the program was not found (MissingProgram::Refuse only)
};

// What to do when the program is not found on this system.
enum class MissingProgram {
    Refuse,      // say so and start nothing
    StartByName, // start it by its bare name anyway, so that the start fails the usual way
};

// Runs a console program for a host typed into a network page: checks the
// host, remembers it for completions, builds the command, runs it in a group
// of its own and decodes its output as it arrives. The program ends with the
// run object.
class HostProgramRun : public QObject
{
    Q_OBJECT

public:
    using CommandFor = std::function<ProgramCommand(const QString &host)>;

    HostProgramRun(CommandFor commandFor, MissingProgram missing, QObject *parent = nullptr);
    ~HostProgramRun() override;

    // `typed` is trimmed first. Nothing happens while a run is going on.
    HostRunStart start(const QString &typed);
    // Ends the program and all it started, asking them to terminate first.
    void stop();

    [[nodiscard]] bool isRunning() const;
    // Whether stop() was asked for the run that is going on or has just ended.
    [[nodiscard]] bool stopRequested() const;
    // The command of the current or last run.
    [[nodiscard]] const ProgramCommand &command() const { return current; }
    [[nodiscard]] QString errorString() const;

signals:
    // The host passed and the program is about to start: set up for its output.
    void starting(const QString &host, const ProgramCommand &command);
    // One delivery of the program's output, decoded as it fell.
    void output(const QString &text, const QByteArray &bytes);
    void finished(int exitCode, QProcess::ExitStatus exitStatus);
    // As QProcess reports it; after FailedToStart no finished() follows.
    void failed(QProcess::ProcessError error);

private:
    void readOutput();

    CommandFor commandFor;
    MissingProgram missing;
    QProcess process;
    ProgramStopper *stopper = nullptr;
    ProgramCommand current;
};
