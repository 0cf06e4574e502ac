#pragma once

#include "CommandPage.h"
#include "TraceHops.h"

class HopTableModel;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

// Streams the output of the system's route-trace program for a host and reads
// the hops from it into a table; a switch above the area shows either the
// table (first) or the raw output, which keeps streaming while hidden.
class TracePage : public CommandPage
{
    Q_OBJECT

public:
    explicit TracePage(QWidget *parent = nullptr);

    QString program() const override;
    QStringList arguments(const QString &host) const override;

protected:
    void runStarted() override;
    void outputArrived(const QString &text) override;
    void runEnded() override;
    void messageShown(const QString &text) override;

private:
    void showTable(bool table);
    void fitColumns();
    void readSome();
    void setMessage(const QString &text);

    QString programPath;
    TraceHopReader reader;
    HopTableModel *hopModel = nullptr;
    QTableView *hopTable = nullptr;
    QPushButton *tableButton = nullptr;
    QPushButton *outputButton = nullptr;
    // The page's latest message, shown with the table.
    QLabel *messageLabel = nullptr;
    // Output not read yet, and what reads it; the program has ended.
    QString unread;
    qsizetype readAt = 0; // how much of `unread` has been read
    QTimer *readTimer = nullptr;
    bool ended = false;
    // Rows whose texts the column widths were fitted to.
    int measuredRows = 0;
    // The first row changed or added since the widths were fitted.
    int changedFrom = 0;
};
