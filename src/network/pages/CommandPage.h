#pragma once

#include "Page.h"
#include "ProgramOutputText.h"

#include <QProcess>
#include <QList>
#include <QPair>
#include <QStringList>

class HostProgramRun;
struct ProgramCommand;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

// Runs a console program against a typed host and streams its output.
// Subclasses say which program and which arguments.
class CommandPage : public Page
{
    Q_OBJECT

public:
    CommandPage(const QString &title, const QString &description, const QString &placeholder,
                QWidget *parent = nullptr);

    // The title given to the constructor, which is also the page's heading.
    QString title() const override;

    // The path of the program to run, or empty when it cannot be found.
    virtual QString program() const = 0;
    // Its arguments for a trimmed, valid host.
    virtual QStringList arguments(const QString &host) const = 0;
    // Variables the program gets beside those the application inherited.
    virtual QList<QPair<QString, QString>> environment() const { return {}; }

    // What one run starts: the three answers above, asked once per run.
    [[nodiscard]] ProgramCommand command(const QString &host) const;

protected:
    // What a page adds under the output: told when a run starts, of each piece
    // of its output as it arrives, and once when it is over (ended, stopped or
    // failed to start).
    virtual void runStarted() {}
    virtual void outputArrived(const QString &text) { Q_UNUSED(text); }
    virtual void runEnded() {}
    // Each message the page appends of its own (a refused host, a missing
    // program, a start or run error), as shown.
    virtual void messageShown(const QString &text) { Q_UNUSED(text); }
    // The page's root layout, to add controls below the output area.
    [[nodiscard]] QVBoxLayout *frameLayout() const;
    // The area the program's output streams into.
    [[nodiscard]] QPlainTextEdit *outputArea() const { return outputEdit; }

private slots:
    void onRun();
    void onStop();
    void onStarting(const QString &host, const ProgramCommand &command);
    void onOutput(const QString &text);
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onError(QProcess::ProcessError error);

private:
    void appendOutput(const QString &text);
    void showMessage(const QString &text);
    void endRun();
    void showPending();
    void showParagraph(const QString &text);
    void readyOnceShown();
    void setBusy(bool busy);

    const QString titleText;
    QLineEdit *inputEdit = nullptr;
    QPushButton *runButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPlainTextEdit *outputEdit = nullptr;
    HostProgramRun *run = nullptr;
    // Paragraphs received but not shown yet, and what shows them a few at a time.
    OutputBacklog pending;
    QTimer *pendingTimer = nullptr;
    // The program has ended; the page is ready again once its output is shown.
    bool readyWhenShown = false;
    // A run has started and runEnded() has not been told yet.
    bool runOpen = false;
    // The keyboard focus was in the input row when the run started, and goes
    // back to the input when it ends, unless the person has moved it meanwhile.
    bool focusBack = false;
};
