#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QHostInfo;
class QTcpSocket;
class QTimer;

// The outcome of one port of a list.
struct PortOutcome
{
    enum class State { Open, Closed, NoAnswer };

    quint16 port = 0;
    State state = State::Closed;
    QString reason; // plain text, a full sentence
};

// Checks a list of TCP ports on one host: the name is resolved once, then at
// most `kParallel` connection attempts run at a time, each bounded by
// `kLimitMs`. Nothing is sent; a connection is dropped as soon as it is made.
// Everything runs on the caller's thread through its event loop.
class PortScan : public QObject
{
    Q_OBJECT

public:
    static constexpr int kParallel = 64;
    static constexpr int kLimitMs = 4000;

    explicit PortScan(QObject *parent = nullptr);
    ~PortScan() override;

    // Forgets a run still going and starts one.
    void start(const QString &host, const QList<quint16> &ports);
    // Drops every attempt still open; `finished(true)` follows at once.
    void stop();
    [[nodiscard]] bool isRunning() const { return running; }
    [[nodiscard]] int attempting() const;

signals:
    void resolved(const QHostAddress &address);
    void portChecked(const PortOutcome &outcome);
    // A run ends with exactly one of these two. `failed`: the name did not
    // resolve (in time) and no port was tried.
    void failed(const QString &reason);
    void finished(bool stopped);

private slots:
    // Connected by name: the functor form of QHostInfo::lookupHost leaves its
    // slot object behind when the lookup is aborted (Qt 6.4).
    void onHostLookedUp(const QHostInfo &info);

private:
    struct Probe
    {
        QTcpSocket *socket = nullptr;
        QTimer *limit = nullptr;
        quint16 port = 0;
    };

    void onResolved(int generation, const QList<QHostAddress> &addresses, const QString &error);
    void onLookupTimeout();
    void launchMore();
    void launch(Probe &probe, quint16 port);
    void settle(Probe &probe, PortOutcome::State state, const QString &reason);
    void release(Probe &probe);
    void finish(bool stopped);

    std::vector<Probe> probes;
    QList<quint16> queue;
    int nextIndex = 0;
    QHostAddress address;
    QTimer *lookupLimit = nullptr;
    int lookupId = -1;
    int lookupGeneration = 0; // the run the pending lookup belongs to
    int generation = 0;
    bool running = false;
};
