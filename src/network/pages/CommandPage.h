#pragma once

#include "Page.h"
#include "ProgramOutputText.h"

#include <QProcess>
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

    // What to run for a trimmed, valid host; asked once per run. An empty
    // program means it cannot be found.
    virtual ProgramCommand command(const QString &host) const = 0;

protected:
    // What a page adds under the output: told when a run starts, of each piece
    // of its output as it arrives, and when it has ended.
    virtual void runStarted() {}
    virtual void outputArrived(const QString &text) { Q_UNUSED(text); }
    virtual void runEnded() {}
    // The page's root layout, to add controls below the output area.
    [[nodiscard]] QVBoxLayout *frameLayout() const;

private slots:
    void onRun();
    void onStop();
    void onStarting(const QString &host, const ProgramCommand &command);
    void onOutput(const QString &text);
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onError(QProcess::ProcessError error);

private:
    void appendOutput(const QString &text);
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
};
