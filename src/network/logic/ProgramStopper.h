#pragma once

#include "PlatformProcess.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class QProcess;

// Ends a program that a page still runs while the page goes away: killed and
// reaped at once, without reporting to the page, which is being destroyed.
// Left to QProcess's own destructor, it would warn in the log.
void endProgram(QProcess &process);

// Starts a page's program in a group of its own and ends it at the user's
// request: the whole group is asked to terminate first, and killed kGraceMs
// later, processes that outlived the program itself included, and so are
// helpers that left the group or lost their parent (see
// platform::ProgramGroup). The program finishes the usual way, so its page
// reports the finish as for any other run. Helpers that outlive a run are
// held, reaped as they end and killed with the page.
class ProgramStopper : public QObject
{
    Q_OBJECT

public:
    static constexpr int kGraceMs = 1000;
    // How often ended helpers are looked for and reaped while any is held.
    static constexpr int kReapMs = 250;
    // How long the page's going away waits for killed helpers to end.
    static constexpr int kEndWaitMs = 500;

    explicit ProgramStopper(QProcess &process, QObject *parent = nullptr);

    // Starts `program` for reading and writing, with everything it starts in
    // the same group. What is left of a stopped run is killed first.
    void start(const QString &program, const QStringList &arguments);
    void stop();
    // The page goes away: the program and its group are killed and reaped at
    // once, without reporting to the page.
    void end();
    // Whether stop() was asked for the run that is going on or has just ended;
    // forgotten when the next run starts.
    [[nodiscard]] bool stopRequested() const { return requested; }

private:
    void killAll();
    void reapHelpers();

    QProcess &program;
    platform::ProgramGroup group;
    QTimer killTimer;
    QTimer reapTimer;
    bool requested = false;
};
