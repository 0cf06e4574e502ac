#pragma once

#include "CommandPage.h"
#include "TraceHops.h"

class HopTableModel;
class QTableView;

// Streams the output of the system's route-trace program for a host; under the
// output, the hops read from it so far as a table.
class TracePage : public CommandPage
{
    Q_OBJECT

public:
    explicit TracePage(QWidget *parent = nullptr);

    ProgramCommand command(const QString &host) const override;

protected:
    void runStarted() override;
    void outputArrived(const QString &text) override;
    void runEnded() override;

private:
    QString programPath;
    TraceHopReader reader;
    HopTableModel *hopModel = nullptr;
    QTableView *hopTable = nullptr;
};
