#pragma once

#include "Page.h"
#include "PageKit.h"

#include <QAbstractSocket>
#include <QList>

class PortScan;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTcpSocket;
class QTimer;
class ResultCaption;
class StatusLine;
struct PortOutcome;

// Tells whether a TCP port on a host accepts connections: one connection
// attempt, dropped as soon as its outcome is known. Below it, a list of ports
// checked together, filled into a table as the answers come.
class PortPage : public Page
{
    Q_OBJECT

public:
    explicit PortPage(QWidget *parent = nullptr);
    ~PortPage() override;

    QString title() const override;

private slots:
    void onCheck();
    void onConnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onTimeout();

private:
    void setBusy(bool busy);
    void finishCheck(const QString &html);

    void onListCheck();
    void onPortChecked(const PortOutcome &outcome);
    void onListFinished(bool stopped);
    void onListFailed(const QString &reason);
    void setListBusy(bool busy);
    void showListProblem(const QString &text);
    void addPendingRows();
    QString listTally() const;
    void applyRowFilter();
    QString checkSubject() const;

    QLineEdit *hostEdit = nullptr;
    QSpinBox *portSpin = nullptr;
    QPushButton *checkButton = nullptr;
    QLabel *resultLabel = nullptr;
    // Non-null exactly while a check runs.
    QTcpSocket *socket = nullptr;
    QTimer *timeoutTimer = nullptr;
    ResultCaption *caption = nullptr;
    QString checking; // what the running check is for
    FocusReturn focusReturn;

    QLineEdit *listEdit = nullptr;
    QPushButton *listButton = nullptr;
    QPushButton *stopButton = nullptr;
    QLabel *listHint = nullptr;
    StatusLine *listStatus = nullptr;
    QCheckBox *openOnly = nullptr;
    QTableWidget *portTable = nullptr;
    PortScan *scan = nullptr;
    // Answers gather here and join the table a few times a second: a sorted
    // table re-sorts on every insertion.
    QList<PortOutcome> pending;
    QTimer *rowTimer = nullptr;
    QString listTarget;
    QString listAddress; // when the host was given by name
    int listTotal = 0;
    int openCount = 0;
    int closedCount = 0;
    int silentCount = 0;
};
