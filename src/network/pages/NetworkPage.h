#pragma once

#include "Page.h"
#include "PageKit.h"
#include "PingProgress.h"
#include "WebProbe.h"

#include <QProcess>

class HostProgramRun;
struct ProgramCommand;
class QLabel;
class QLineEdit;
class QProgressBar;
class ResultCaption;
class QPushButton;

// Site availability check: ten pings, then a verdict and a summary table.
class NetworkPage : public Page
{
    Q_OBJECT

public:
    explicit NetworkPage(QWidget *parent = nullptr);

    QString title() const override;

private slots:
    void onCheckClicked();
    void onStarting(const QString &host);
    void onProcessError(QProcess::ProcessError error);
    void onPingOutput(const QString &text, const QByteArray &bytes);
    void onPingFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onWebFinished(const WebAnswer &answer);

private:
    void setBusy(bool busy);
    void showProgress(const PingProgress &progress);
    void showVerdictWhenComplete();
    void showCaption();

    QLineEdit *addressEdit = nullptr;
    QPushButton *checkButton = nullptr;
    QLabel *resultLabel = nullptr;
    QWidget *progressPanel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *progressCaption = nullptr;
    HostProgramRun *ping = nullptr;
    // Everything the running `ping` printed, read as it arrives.
    QByteArray output;
    PingProgressReader progressReader;
    bool processFailed = false;
    // The web ports are tried while `ping` runs; the verdict waits for both.
    WebProbe webProbe;
    WebAnswer webAnswer;
    QString pingVerdictHtml; // empty until `ping` has ended
    QString pingReason;
    bool pingAnswered = false;
    QString checkedHost;
    ResultCaption *caption = nullptr;
    FocusReturn focusReturn;
};
