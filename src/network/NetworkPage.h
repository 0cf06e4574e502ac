#pragma once

#include "Page.h"
#include "PingProgress.h"

#include <QProcess>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Site availability check: ten pings, then a verdict and a summary table.
class NetworkPage : public Page
{
    Q_OBJECT

public:
    explicit NetworkPage(QWidget *parent = nullptr);
    ~NetworkPage() override;

private slots:
    void onCheckClicked();
    void onProcessError(QProcess::ProcessError error);
    void onPingOutput();
    void onPingFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void setBusy(bool busy);
    void showProgress(const PingProgress &progress);

    QLineEdit *addressEdit = nullptr;
    QPushButton *checkButton = nullptr;
    QLabel *resultLabel = nullptr;
    QWidget *progressPanel = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *progressCaption = nullptr;
    QProcess process;
    // Everything the running `ping` printed, read as it arrives.
    QByteArray output;
    PingProgressReader progressReader;
    bool processFailed = false;
};
