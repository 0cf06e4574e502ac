#pragma once

#include "Page.h"

#include <QProcess>

class QLabel;
class QLineEdit;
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
    void onPingFinished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void setBusy(bool busy);

    QLineEdit *addressEdit = nullptr;
    QPushButton *checkButton = nullptr;
    QLabel *resultLabel = nullptr;
    QProcess process;
    bool processFailed = false;
};
