#pragma once

#include "Page.h"

#include <QProcess>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Runs a console program against a typed host and streams its output.
// Subclasses say which program and which arguments.
class CommandPage : public Page
{
    Q_OBJECT

public:
    CommandPage(const QString &title, const QString &description, const QString &placeholder,
                QWidget *parent = nullptr);
    ~CommandPage() override;

    QString title() const override;
    // Path of the program to run; empty when it cannot be found.
    virtual QString program() const = 0;
    // Arguments for a trimmed, non-empty host; asked twice per run, so it must
    // give the same list each time.
    virtual QStringList arguments(const QString &host) const = 0;

private slots:
    void onRun();
    void onReadyRead();
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onError(QProcess::ProcessError error);

private:
    void appendOutput(const QString &text);
    void setBusy(bool busy);

    QString titleText;
    QLineEdit *inputEdit = nullptr;
    QPushButton *runButton = nullptr;
    QPlainTextEdit *outputEdit = nullptr;
    QProcess process;
};
