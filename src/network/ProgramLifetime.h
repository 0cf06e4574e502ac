#pragma once

#include <QObject>
#include <QTimer>

class QProcess;

// Ends a program that a page still runs while the page goes away: killed and
// reaped at once, without reporting to the page, which is being destroyed.
// Left to QProcess's own destructor, it would warn in the log.
void endProgram(QProcess &process);

// Ends a running program at the user's request: asked to terminate first, and
// killed if it still runs kGraceMs later. The program finishes the usual way,
// so its page reports the finish as for any other run.
class ProgramStopper : public QObject
{
    Q_OBJECT

public:
    static constexpr int kGraceMs = 1000;

    explicit ProgramStopper(QProcess &process, QObject *parent = nullptr);

    void stop();
    // Whether stop() was asked for the run that is going on or has just ended;
    // forgotten when the next run starts.
    [[nodiscard]] bool stopRequested() const { return requested; }

private:
    QProcess &program;
    QTimer killTimer;
    bool requested = false;
};
