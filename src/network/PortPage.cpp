#include "PortPage.h"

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

const QString kEmptyHostHtml = QStringLiteral("<span style='color:#c62828;'>Укажите хост.</span>");
const QString kOpenHtml = QStringLiteral(
    "<span style='font-size:17pt; font-weight:600; color:#2e7d32;'>🟢 Порт открыт</span>"
    "<br/>Соединение установлено.");
const QString kClosedHtml = QStringLiteral(
    "<span style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Порт закрыт или недоступен</span>"
    "<br/>%1");
const QString kNoAnswerHtml = kClosedHtml.arg(QStringLiteral("Время ожидания ответа истекло."));

} // namespace

PortPage::PortPage(QWidget *parent) : Page(parent)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(32, 28, 32, 28);
    root->setSpacing(16);

    auto *heading = new QLabel(QStringLiteral("Проверка портов"), this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    root->addWidget(heading);

    auto *description =
        new QLabel(QStringLiteral("Проверка доступности TCP-порта на указанном хосте."), this);
    description->setObjectName(QStringLiteral("description"));
    description->setWordWrap(true);
    root->addWidget(description);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    hostEdit = new QLineEdit(this);
    hostEdit->setObjectName(QStringLiteral("input"));
    hostEdit->setPlaceholderText(QStringLiteral("Введите IP или домен"));
    row->addWidget(hostEdit, 1);

    portSpin = new QSpinBox(this);
    portSpin->setRange(1, 65535);
    portSpin->setValue(80);
    portSpin->setFixedWidth(110);
    row->addWidget(portSpin);

    checkButton = new QPushButton(QStringLiteral("Проверить"), this);
    checkButton->setObjectName(QStringLiteral("primaryButton"));
    row->addWidget(checkButton);
    root->addLayout(row);

    resultLabel = new QLabel(QStringLiteral("Здесь будет показан результат."), this);
    resultLabel->setObjectName(QStringLiteral("resultLabel"));
    resultLabel->setTextFormat(Qt::RichText);
    resultLabel->setWordWrap(true);
    resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    root->addWidget(resultLabel, 1);

    timeoutTimer = new QTimer(this);
    timeoutTimer->setSingleShot(true);
    timeoutTimer->setInterval(kTimeoutMs);

    connect(checkButton, &QPushButton::clicked, this, &PortPage::onCheck);
    connect(timeoutTimer, &QTimer::timeout, this, &PortPage::onTimeout);
}

QString PortPage::title() const
{
    return QStringLiteral("Проверка портов");
}

QString PortPage::busyHtml(const QString &host, int port)
{
    // The label shows rich text: a host holding "<" or "&" must show literally.
    return QStringLiteral("⏳ Проверка %1:%2 ...").arg(host.toHtmlEscaped(), QString::number(port));
}

QString PortPage::socketErrorHtml(const QString &errorText)
{
    QString reason = errorText;
    if (errorText.indexOf(QLatin1String("refused"), 0, Qt::CaseInsensitive) >= 0)
        reason = QStringLiteral("Соединение отклонено.");
    else if (errorText.indexOf(QLatin1String("timeout"), 0, Qt::CaseInsensitive) >= 0
             || errorText.indexOf(QLatin1String("timed out"), 0, Qt::CaseInsensitive) >= 0)
        reason = QStringLiteral("Время ожидания истекло.");
    return kClosedHtml.arg(reason.toHtmlEscaped());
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
    if (host.isEmpty()) {
        resultLabel->setText(kEmptyHostHtml);
        return;
    }

    // Name resolution stops at a NUL character and would check another host.
    if (host.contains(QChar(0))) {
        resultLabel->setText(kClosedHtml.arg(QStringLiteral("Некорректный адрес.")));
        return;
    }

    setBusy(true);
    const int port = portSpin->value();
    resultLabel->setText(busyHtml(host, port));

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
    finishCheck(kOpenHtml);
}

void PortPage::onSocketError(QAbstractSocket::SocketError error)
{
    Q_UNUSED(error)
    if (!socket)
        return;
    timeoutTimer->stop();
    finishCheck(socketErrorHtml(socket->errorString()));
}

void PortPage::onTimeout()
{
    if (!socket)
        return;
    socket->abort();
    finishCheck(kNoAnswerHtml);
}
