#include "PortScan.h"

#include "PortReport.h"

#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// Attempts begun in one pass of the event loop: on loopback a refused
// connection fails inside connectToHost, and a whole list settled in one pass
// would hold the window.
constexpr int kLaunchesPerPass = 64;

QString noAnswerReason()
{
    return QStringLiteral("Время ожидания ответа истекло.");
}

} // namespace

PortScan::PortScan(QObject *parent) : QObject(parent), probes(kParallel), lookupLimit(new QTimer(this))
{
    lookupLimit->setSingleShot(true);
    lookupLimit->setTimerType(Qt::PreciseTimer);
    lookupLimit->setInterval(kLimitMs);
    connect(lookupLimit, &QTimer::timeout, this, &PortScan::onLookupTimeout);
    for (size_t i = 0; i < probes.size(); ++i) {
        Probe &probe = probes[i];
        probe.limit = new QTimer(this);
        probe.limit->setSingleShot(true);
        // A coarse timer may fire up to 5 % early: the bound is a promise.
        probe.limit->setTimerType(Qt::PreciseTimer);
        probe.limit->setInterval(kLimitMs);
        connect(probe.limit, &QTimer::timeout, this, [this, i] {
            if (probes[i].socket)
                settle(probes[i], PortOutcome::State::NoAnswer, noAnswerReason());
        });
    }
}

PortScan::~PortScan()
{
    // The sockets go with this object; none of their last signals may reach it.
    for (Probe &probe : probes)
        if (probe.socket)
            disconnect(probe.socket, nullptr, this, nullptr);
}

int PortScan::attempting() const
{
    return static_cast<int>(
        std::count_if(probes.begin(), probes.end(), [](const Probe &probe) { return probe.socket != nullptr; }));
}

void PortScan::start(const QString &host, const QList<quint16> &ports)
{
    if (running) {
        for (Probe &probe : probes)
            release(probe);
        lookupLimit->stop();
    }
    if (lookupId >= 0)
        QHostInfo::abortHostLookup(lookupId);
    lookupId = -1;
    ++generation;
    running = true;
    queue = ports;
    nextIndex = 0;

    QHostAddress literal;
    if (literal.setAddress(host)) {
        address = literal;
        emit resolved(address);
        launchMore();
        return;
    }
    // Resolved once for the whole list, on Qt's lookup threads, bounded like
    // one connection attempt.
    lookupGeneration = generation;
    lookupLimit->start();
    lookupId = QHostInfo::lookupHost(host, this, SLOT(onHostLookedUp(QHostInfo)));
}

void PortScan::onHostLookedUp(const QHostInfo &info)
{
    if (info.lookupId() != lookupId)
        return;
    onResolved(lookupGeneration, info.addresses(),
               info.error() == QHostInfo::NoError ? QString() : info.errorString());
}

void PortScan::stop()
{
    if (running)
        finish(true);
}

void PortScan::onResolved(int forGeneration, const QList<QHostAddress> &addresses, const QString &error)
{
    if (forGeneration != generation || !running || lookupId < 0)
        return;
    lookupId = -1;
    lookupLimit->stop();
    if (addresses.isEmpty()) {
        running = false;
        emit failed(error.isEmpty() ? QStringLiteral("Узел не найден.") : QStringLiteral("Узел не найден: %1").arg(error));
        return;
    }
    // The system's resolver orders the addresses by preference; connecting to
    // the first is what a single connection attempt does first too.
    address = addresses.front();
    emit resolved(address);
    launchMore();
}

void PortScan::onLookupTimeout()
{
    if (!running || lookupId < 0)
        return;
    QHostInfo::abortHostLookup(lookupId);
    lookupId = -1;
    running = false;
    emit failed(QStringLiteral("Имя не разрешилось за %1 с.").arg(kLimitMs / 1000));
}

void PortScan::launchMore()
{
    int launched = 0;
    while (running && nextIndex < queue.size()) {
        const auto idle = std::find_if(probes.begin(), probes.end(), [](const Probe &p) { return !p.socket; });
        if (idle == probes.end())
            return;
        if (launched == kLaunchesPerPass) {
            QTimer::singleShot(0, this, [this, current = generation] {
                if (current == generation)
                    launchMore();
            });
            return;
        }
        ++launched;
        launch(*idle, queue[nextIndex++]);
    }
    if (running && nextIndex >= queue.size() && attempting() == 0)
        finish(false);
}

void PortScan::launch(Probe &probe, quint16 port)
{
    auto *socket = new QTcpSocket(this);
    probe.socket = socket;
    probe.port = port;
    const size_t index = static_cast<size_t>(&probe - probes.data());
    connect(socket, &QTcpSocket::connected, this, [this, index, socket] {
        if (probes[index].socket == socket)
            settle(probes[index], PortOutcome::State::Open, QStringLiteral("Соединение установлено."));
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, index, socket](QAbstractSocket::SocketError error) {
        if (probes[index].socket != socket)
            return;
        const QString text = socket->errorString();
        const bool timedOut = PortReport::failureOf(error, text) == PortReport::Failure::TimedOut;
        settle(probes[index], timedOut ? PortOutcome::State::NoAnswer : PortOutcome::State::Closed,
               PortReport::failureReason(error, text));
    });
    probe.limit->start();
    socket->connectToHost(address, port);
}

void PortScan::settle(Probe &probe, PortOutcome::State state, const QString &reason)
{
    const PortOutcome outcome{probe.port, state, reason};
    release(probe);
    emit portChecked(outcome);
    // Started in a later pass, so an attempt that fails inside connectToHost
    // does not start the next one from within this one.
    QTimer::singleShot(0, this, [this, current = generation] {
        if (current == generation)
            launchMore();
    });
}

void PortScan::release(Probe &probe)
{
    probe.limit->stop();
    if (!probe.socket)
        return;
    QTcpSocket *socket = probe.socket;
    probe.socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void PortScan::finish(bool stopped)
{
    running = false;
    lookupLimit->stop();
    if (lookupId >= 0)
        QHostInfo::abortHostLookup(lookupId);
    lookupId = -1;
    for (Probe &probe : probes)
        release(probe);
    ++generation;
    emit finished(stopped);
}
