#include "PortPage.h"
#include "Colours.h"

#include "HostCompleter.h"
#include "HostHistory.h"
#include "HostInput.h"
#include "PageFrame.h"
#include "PageKit.h"
#include "PortList.h"
#include "PortReport.h"
#include "PortScan.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTimeoutMs = 4000;
// How often answers of a list join the table.
constexpr int kRowBatchMs = 100;

const QString kListHint = QStringLiteral("Несколько портов через запятую, диапазоны через дефис; не больше %1.")
                              .arg(PortList::kMaxPorts);

enum Column { PortColumn, ServiceColumn, StateColumn, ReasonColumn, ColumnCount };

// Sorts by a rank kept beside the text: open, closed, no answer.
class RankedItem : public QTableWidgetItem
{
public:
    RankedItem(const QString &text, int rank) : QTableWidgetItem(text) { setData(Qt::UserRole, rank); }
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(Qt::UserRole).toInt() < other.data(Qt::UserRole).toInt();
    }
};

QString stateText(PortOutcome::State state)
{
    switch (state) {
    case PortOutcome::State::Open:
        return QStringLiteral("открыт");
    case PortOutcome::State::Closed:
        return QStringLiteral("закрыт");
    case PortOutcome::State::NoAnswer:
        break;
    }
    return QStringLiteral("нет ответа");
}

QColor stateColour(PortOutcome::State state)
{
    switch (state) {
    case PortOutcome::State::Open:
        return QColor(QLatin1String(ZELVARIX_COLOUR_SUCCESS));
    case PortOutcome::State::Closed:
        return QColor(QLatin1String(ZELVARIX_COLOUR_ERROR));
    case PortOutcome::State::NoAnswer:
        break;
    }
    return QColor(QLatin1String(ZELVARIX_COLOUR_MUTED));
}

QTableWidgetItem *plainItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

QString PortPage::title() const
{
    return QStringLiteral("Проверка портов");
}

PortPage::PortPage(QWidget *parent) : Page(parent)
{
    QVBoxLayout *root = createPageFrame(this, title(), 16, QStringLiteral("Проверка доступности TCP-порта на указанном хосте."));

    auto *row = pagekit::row();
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

    resultLabel = pagekit::resultLabel(this);
    root->addWidget(resultLabel, 1);
    caption = new ResultCaption(this);
    caption->setObjectName(QStringLiteral("portResultCaption"));
    root->addWidget(caption);

    timeoutTimer = new QTimer(this);
    timeoutTimer->setSingleShot(true);
    timeoutTimer->setInterval(kTimeoutMs);

    connect(checkButton, &QPushButton::clicked, this, &PortPage::onCheck);
    connect(timeoutTimer, &QTimer::timeout, this, &PortPage::onTimeout);
    auto inputChanged = [this] { caption->setChanged(checkSubject() != caption->subject()); };
    connect(hostEdit, &QLineEdit::textChanged, this, inputChanged);
    connect(portSpin, &QSpinBox::valueChanged, this, inputChanged);

    // Several ports of the same host at once, below the single check: their
    // rows close together, and the table takes the height the page has.
    auto *listBox = new QVBoxLayout;
    listBox->setSpacing(8);
    auto *listRow = pagekit::row();
    listEdit = pagekit::inputField(QStringLiteral("Список портов"), this);
    listEdit->setObjectName(QStringLiteral("portList"));
    listEdit->setPlaceholderText(QStringLiteral("22, 80, 443"));
    listEdit->setAccessibleDescription(kListHint);
    listRow->addWidget(listEdit, 1);
    listButton = pagekit::secondaryButton(QStringLiteral("Проверить список"),
                                          QStringLiteral("Проверить все порты списка"), this);
    listButton->setObjectName(QStringLiteral("portListButton"));
    listRow->addWidget(listButton);
    stopButton = pagekit::secondaryButton(QStringLiteral("Остановить"),
                                          QStringLiteral("Остановить проверку списка"), this);
    stopButton->setObjectName(QStringLiteral("portListStop"));
    stopButton->setEnabled(false);
    listRow->addWidget(stopButton);
    listBox->addLayout(listRow);

    auto *hintRow = pagekit::row();
    listHint = pagekit::hintLabel(kListHint, this);
    listHint->setObjectName(QStringLiteral("portListHint"));
    // It names a bad item of the list, which may be long: wrapped to the
    // room it has, never widening the page.
    listHint->setWordWrap(true);
    listHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hintRow->addWidget(listHint, 1);
    // Beside the hint rather than the tally, which needs the whole width;
    // the tally keeps every count, only the rows are hidden.
    openOnly = new QCheckBox(QStringLiteral("Только открытые"), this);
    openOnly->setObjectName(QStringLiteral("portOpenOnly"));
    openOnly->setAccessibleDescription(QStringLiteral("Скрыть закрытые порты и порты без ответа"));
    hintRow->addWidget(openOnly, 0, Qt::AlignTop);
    listBox->addLayout(hintRow);
    listStatus = new StatusLine(QStringLiteral("Ход проверки списка"), this);
    listStatus->setObjectName(QStringLiteral("portListStatus"));
    listBox->addWidget(listStatus);

    portTable = new QTableWidget(0, ColumnCount, this);
    portTable->setObjectName(QStringLiteral("portTable"));
    portTable->setAccessibleName(QStringLiteral("Результаты проверки списка портов"));
    portTable->setHorizontalHeaderLabels({QStringLiteral("Порт"), QStringLiteral("Служба"),
                                          QStringLiteral("Состояние"), QStringLiteral("Причина")});
    QHeaderView *header = portTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(ReasonColumn, QHeaderView::Stretch);
    portTable->setColumnWidth(PortColumn, 64);
    portTable->setColumnWidth(ServiceColumn, 120);
    portTable->setColumnWidth(StateColumn, 100);
    portTable->verticalHeader()->setVisible(false);
    portTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    portTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    portTable->setSortingEnabled(true);
    portTable->sortByColumn(PortColumn, Qt::AscendingOrder);
    portTable->setWordWrap(false);
    portTable->verticalHeader()->setDefaultSectionSize(portTable->fontMetrics().height() + 8);
    listBox->addWidget(portTable, 1);
    // The result above keeps its stretch of 1; against this the free height
    // goes to the table, not to an empty band under the result.
    root->addLayout(listBox, 1000);


    // Made after the single check's timer, which stays the page's first timer.
    scan = new PortScan(this);
    rowTimer = new QTimer(this);
    rowTimer->setSingleShot(true);
    rowTimer->setInterval(kRowBatchMs);

    connect(listButton, &QPushButton::clicked, this, &PortPage::onListCheck);
    connect(listEdit, &QLineEdit::returnPressed, this, &PortPage::onListCheck);
    connect(listEdit, &QLineEdit::textEdited, this, [this] {
        pagekit::setStyleProperty(listHint, "state", QString());
        listHint->setText(kListHint);
    });
    connect(stopButton, &QPushButton::clicked, scan, &PortScan::stop);
    connect(openOnly, &QCheckBox::toggled, this, &PortPage::applyRowFilter);
    // Made after the table's own sorting connection, so it runs after the sort.
    connect(header, &QHeaderView::sortIndicatorChanged, this, &PortPage::applyRowFilter);
    connect(rowTimer, &QTimer::timeout, this, &PortPage::addPendingRows);
    connect(scan, &PortScan::resolved, this, [this](const QHostAddress &address) {
        const QString shown = address.toString();
        if (shown != listTarget)
            listAddress = shown;
        listStatus->setFullText(QStringLiteral("⏳ ") + listTally());
    });
    connect(scan, &PortScan::portChecked, this, &PortPage::onPortChecked);
    connect(scan, &PortScan::finished, this, &PortPage::onListFinished);
    connect(scan, &PortScan::failed, this, &PortPage::onListFailed);
}

PortPage::~PortPage() = default;

void PortPage::setBusy(bool busy)
{
    if (busy) {
        focusReturn.leaving(hostEdit, {hostEdit, portSpin, checkButton});
        focusReturn.leaving(listEdit, {listEdit, listButton});
    }
    hostEdit->setEnabled(!busy);
    portSpin->setEnabled(!busy);
    checkButton->setEnabled(!busy);
    // One check at a time, of either kind.
    listEdit->setEnabled(!busy);
    listButton->setEnabled(!busy);
    if (busy)
        focusReturn.left();
    else
        focusReturn.back();
}

// "example.com:80", "[::1]:80": the host as typed and the port.
QString PortPage::checkSubject() const
{
    const QString host = hostEdit->text().trimmed();
    const QString shown = host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1:%2").arg(shown).arg(portSpin->value());
}

void PortPage::finishCheck(const QString &html)
{
    setBusy(false);
    resultLabel->setText(html);
    caption->showFor(checking);
    caption->setChanged(checkSubject() != checking);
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
        caption->clear();
        resultLabel->setText(PortReport::emptyHostHtml());
        return;
    case HostCheck::Invalid:
        caption->clear();
        resultLabel->setText(PortReport::invalidHostHtml(host));
        return;
    case HostCheck::Ok:
        break;
    }

    HostHistory::remember(host);
    checking = checkSubject();
    caption->clear();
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

void PortPage::setListBusy(bool busy)
{
    setBusy(busy);
    stopButton->setEnabled(busy);
}

void PortPage::showListProblem(const QString &text)
{
    pagekit::setStyleProperty(listHint, "state", QStringLiteral("error"));
    listHint->setText(text);
}

void PortPage::onListCheck()
{
    if (socket || scan->isRunning())
        return;
    const QString host = hostEdit->text().trimmed();
    switch (checkHost(host, HostUse::SocketName)) {
    case HostCheck::Empty:
        showListProblem(QStringLiteral("Укажите хост."));
        return;
    case HostCheck::Invalid:
        showListProblem(hostRefusalText(host));
        return;
    case HostCheck::Ok:
        break;
    }
    const PortList::Parsed parsed = PortList::parse(listEdit->text());
    if (!parsed.error.isEmpty()) {
        showListProblem(parsed.error);
        return;
    }

    HostHistory::remember(host);
    pagekit::setStyleProperty(listHint, "state", QString());
    listHint->setText(kListHint);
    pagekit::setStyleProperty(listStatus, "state", QString());
    rowTimer->stop();
    pending.clear();
    portTable->setRowCount(0);
    listTarget = host;
    listAddress.clear();
    listTotal = static_cast<int>(parsed.ports.size());
    openCount = closedCount = silentCount = 0;
    listStatus->setFullText(QStringLiteral("⏳ ") + listTally());
    setListBusy(true);
    scan->start(host, parsed.ports);
}

void PortPage::onPortChecked(const PortOutcome &outcome)
{
    switch (outcome.state) {
    case PortOutcome::State::Open:
        ++openCount;
        break;
    case PortOutcome::State::Closed:
        ++closedCount;
        break;
    case PortOutcome::State::NoAnswer:
        ++silentCount;
        break;
    }
    pending.append(outcome);
    if (!rowTimer->isActive())
        rowTimer->start();
}

void PortPage::addPendingRows()
{
    rowTimer->stop();
    if (pending.isEmpty())
        return;
    // Sorting stays off while rows go in, then sorts them all in one go.
    portTable->setSortingEnabled(false);
    int row = portTable->rowCount();
    portTable->setRowCount(row + static_cast<int>(pending.size()));
    for (const PortOutcome &outcome : std::as_const(pending)) {
        auto *port = plainItem(QString());
        port->setData(Qt::DisplayRole, static_cast<int>(outcome.port));
        port->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        portTable->setItem(row, PortColumn, port);
        portTable->setItem(row, ServiceColumn, plainItem(PortList::serviceName(outcome.port)));
        auto *state = new RankedItem(stateText(outcome.state), static_cast<int>(outcome.state));
        state->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        state->setForeground(QBrush(stateColour(outcome.state)));
        portTable->setItem(row, StateColumn, state);
        auto *reason = plainItem(outcome.reason);
        reason->setToolTip(outcome.reason);
        portTable->setItem(row, ReasonColumn, reason);
        ++row;
    }
    pending.clear();
    portTable->setSortingEnabled(true);
    applyRowFilter();
    if (scan->isRunning())
        listStatus->setFullText(QStringLiteral("⏳ ") + listTally());
}

void PortPage::applyRowFilter()
{
    const bool onlyOpen = openOnly->isChecked();
    for (int row = 0; row < portTable->rowCount(); ++row) {
        const QTableWidgetItem *state = portTable->item(row, StateColumn);
        const bool open = state && state->data(Qt::UserRole).toInt() == static_cast<int>(PortOutcome::State::Open);
        portTable->setRowHidden(row, onlyOpen && !open);
    }
}

QString PortPage::listTally() const
{
    const int done = openCount + closedCount + silentCount;
    QString tally = QStringLiteral("%1 из %2 · открыто %3 · закрыто %4 · нет ответа %5")
                        .arg(done)
                        .arg(listTotal)
                        .arg(openCount)
                        .arg(closedCount)
                        .arg(silentCount);
    // A name is shown with the address its ports were tried on.
    if (!listAddress.isEmpty())
        tally += QStringLiteral(" · %1").arg(listAddress);
    return tally;
}

void PortPage::onListFinished(bool stopped)
{
    addPendingRows();
    setListBusy(false);
    listStatus->setFullText((stopped ? QStringLiteral("Остановлено: ") : QStringLiteral("Готово: ")) + listTally());
}

void PortPage::onListFailed(const QString &reason)
{
    setListBusy(false);
    pagekit::setStyleProperty(listStatus, "state", QStringLiteral("error"));
    listStatus->setFullText(QStringLiteral("%1: %2").arg(listTarget, reason));
}
