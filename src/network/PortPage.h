#pragma once

#include "Page.h"

#include <QAbstractSocket>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTcpSocket;
class QTimer;

// Tells whether a TCP port on a host accepts connections: one connection
// attempt, dropped as soon as its outcome is known.
class PortPage : public Page
{
    Q_OBJECT

public:
    explicit PortPage(QWidget *parent = nullptr);

    QString title() const override;

private slots:
    void onCheck();
    void onConnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onTimeout();

private:
    void setBusy(bool busy);
    void finishCheck(const QString &html);

    QLineEdit *hostEdit = nullptr;
    QSpinBox *portSpin = nullptr;
    QPushButton *checkButton = nullptr;
    QLabel *resultLabel = nullptr;
    // Non-null exactly while a check runs.
    QTcpSocket *socket = nullptr;
    QTimer *timeoutTimer = nullptr;
};
