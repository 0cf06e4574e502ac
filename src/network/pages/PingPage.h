#pragma once

#include "CommandPage.h"
#include "PingStatistics.h"

class LatencyGraph;
class QLabel;

// Streams the output of the system's `ping` for a host; under the output, the
// run's figures so far and a graph of its replies.
class PingPage : public CommandPage
{
    Q_OBJECT

public:
    explicit PingPage(QWidget *parent = nullptr);

    QString program() const override;
    QStringList arguments(const QString &host) const override;
    QList<QPair<QString, QString>> environment() const override;

protected:
    void runStarted() override;
    void outputArrived(const QString &text) override;
    void runEnded() override;

private:
    void showStatistics();

    PingStatisticsReader reader;
    bool running = false;
    QLabel *statisticsLabel = nullptr;
    LatencyGraph *graph = nullptr;
};
