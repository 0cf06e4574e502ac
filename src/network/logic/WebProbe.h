#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>

class QTcpSocket;
class QTimer;

// What the site check learnt from the host's web ports.
struct WebAnswer
{
    bool answered = false;
    int port = 0;         // the port that accepted, 443 before 80
    qint64 elapsedMs = 0; // time to the accepted connection
};

// Tries a TCP connection to ports 443 and 80 of a host at once, each bounded by
// `kLimitMs`, and reports once both have settled. Nothing is sent: an accepted
// connection is all it asks. The host is resolved by the system resolver, as
// `ping` resolves it.
class WebProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLimitMs = 3000;
    static constexpr std::array<quint16, 2> kPorts = {443, 80};

    explicit WebProbe(QObject *parent = nullptr);
    ~WebProbe() override;

    // Forgets a probe still running and starts one for `host`.
    void start(const QString &host);
    void stop();
    [[nodiscard]] bool isRunning() const { return pending > 0; }

signals:
    void finished(const WebAnswer &answer);

private:
    void settle(int index, bool accepted);

    std::array<QTcpSocket *, 2> sockets{};
    std::array<bool, 2> accepted{};
    std::array<qint64, 2> elapsed{};
    QTimer *limit = nullptr;
    QElapsedTimer clock;
    int pending = 0;
};

// What the web ports add to the site check's verdict block. When ping got no
// reply while the web did, an amber heading says the site works after all,
// with the port and time of the answer; otherwise one line tells how the web
// ports answered.
[[nodiscard]] QString webAnswerHtml(const WebAnswer &answer, bool pingAnswered);

// The whole result of a site check: the verdict block first, unchanged; then
// the amber heading right under it when the site works but ignores ping;
// then the reason ping failed, if any; then the web ports' line.
[[nodiscard]] QString siteCheckHtml(const QString &verdictHtml, const QString &reasonHtml,
                                    const WebAnswer &answer, bool pingAnswered);
