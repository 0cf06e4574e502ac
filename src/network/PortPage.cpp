#include "PortPage.h"

#include "HostCompleter.h"
#include "HostHistory.h"
#include "HostInput.h"
#include "PageFrame.h"
#include "PageKit.h"
#include "PortReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTimeoutMs = 4000;

} // namespace

QString PortPage::title() const
{
    return QStringLiteral("Проверка портов");
}

PortPage::PortPage(QWidget *parent) : Page(parent)
{
    QVBoxLayout *root = createPageFrame(this, title(), 16, QStringLiteral("Проверка доступности TCP-порта на указанном хосте."));

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    hostEdit = new QLineEdit(this);
    hostEdit->setAccessibleName(QStringLiteral("Адрес"));
    hostEdit->setAccessibleDescription(QStringLiteral("IP-адрес или доменное имя"));
    hostEdit->setObjectName(QStringLiteral("input"));
    hostEdit->setPlaceholderText(QStringLiteral("Введите IP или домен"));
    completeHosts(hostEdit);
    row->addWidget(hostEdit, 1);

    auto *rangeSpin = new RangeSpinBox(this);
    portSpin = rangeSpin;
    portSpin->setAccessibleName(QStringLiteral("Порт"));
    portSpin->setAccessibleDescription(QStringLiteral("Номер TCP-порта, от 1 до 65535"));
    portSpin->setRange(1, 65535);
    portSpin->setValue(80);
    portSpin->setFixedWidth(110);
    // The port's range right under its field; a correction wraps within its width.
    auto *portColumn = new QVBoxLayout;
    portColumn->setSpacing(2);
    portColumn->addWidget(portSpin);
    QLabel *portHint = rangeHint(rangeSpin, this);
    portHint->setFixedWidth(110);
    portColumn->addWidget(portHint);
    row->addLayout(portColumn);
    row->setAlignment(hostEdit, Qt::AlignTop);

    checkButton = new QPushButton(QStringLiteral("Проверить"), this);
    checkButton->setAccessibleDescription(QStringLiteral("Проверить, открыт ли порт"));
    checkButton->setObjectName(QStringLiteral("primaryButton"));
    row->addWidget(checkButton, 0, Qt::AlignTop);
    root->addLayout(row);

    resultLabel = new QLabel(QStringLiteral("Здесь будет показан результат."), this);
    resultLabel->setAccessibleName(QStringLiteral("Результат проверки"));
    resultLabel->setObjectName(QStringLiteral("resultLabel"));
    resultLabel->setTextFormat(Qt::RichText);
    resultLabel->setWordWrap(true);
    resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    root->addWidget(resultLabel, 1);

    timeoutTimer = new QTimer(this);
    timeoutTimer->setSingleShot(true);
    timeoutTimer->setInterval(kTimeoutMs);

    connect(checkButton, &QPushButton::clicked, this, &PortPage::onCheck);
    connect(timeoutTimer, &QTimer::timeout, this, &PortPage::onTimeout);
}

void PortPage::setBusy(bool busy)
{
    hostEdit->setEnabled(!busy);
    portSpin->setEnabled(!busy);
    checkButton->setEnabled(!busy);
}

void PortPage::finishCheck(const QString &html)
{
    setBusy(false);
    resultLabel->setText(html);
    // Deferred, and forgotten at once: signals the socket still emits, and a
    // time-out that fires later, find no socket and change nothing.
    if (socket) {
        socket->deleteLater();
        socket = nullptr;
    }
}

void PortPage::onCheck()
{
    const QString host = hostEdit->text().trimmed();
    switch (checkHost(host, HostUse::SocketName)) {
    case HostCheck::Empty:
        resultLabel->setText(PortReport::emptyHostHtml());
        return;
    case HostCheck::Invalid:
        resultLabel->setText(PortReport::invalidHostHtml());
        return;
    case HostCheck::Ok:
        break;
    }

    HostHistory::remember(host);
    setBusy(true);
    const int port = portSpin->value();
    resultLabel->setText(PortReport::busyHtml(host, port));

    socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, this, &PortPage::onConnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &PortPage::onSocketError);
    socket->connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite,
                          QAbstractSocket::AnyIPProtocol);
    // connectToHost returns before the name is resolved, so resolution counts
    // against the time-out. An error raised inside connectToHost has already
    // ended the check; the time-out then finds no socket.
    timeoutTimer->start();
}

void PortPage::onConnected()
{
    if (!socket)
        return;
    timeoutTimer->stop();
    finishCheck(PortReport::openHtml());
}

void PortPage::onSocketError(QAbstractSocket::SocketError error)
{
    if (!socket)
        return;
    timeoutTimer->stop();
    finishCheck(PortReport::socketErrorHtml(error, socket->errorString()));
}

void PortPage::onTimeout()
{
    if (!socket)
        return;
    socket->abort();
    finishCheck(PortReport::noAnswerHtml());
}
