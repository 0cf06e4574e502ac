#include "WebProbe.h"
#include "Colours.h"

#include <QTcpSocket>
#include <QTimer>

WebProbe::WebProbe(QObject *parent)
    : QObject(parent)
    , limit(new QTimer(this))
{
    limit->setSingleShot(true);
    limit->setInterval(kLimitMs);
    connect(limit, &QTimer::timeout, this, [this] {
        for (int i = 0; i < int(sockets.size()); ++i) {
            if (sockets[i])
                settle(i, false);
        }
    });
}

WebProbe::~WebProbe()
{
    stop();
}

void WebProbe::stop()
{
    limit->stop();
    pending = 0;
    for (QTcpSocket *&socket : sockets) {
        if (socket) {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            socket = nullptr;
        }
    }
}

void WebProbe::start(const QString &host)
{
    stop();
    accepted = {};
    elapsed = {};
    pending = int(sockets.size());
    clock.start();
    limit->start();
    for (int i = 0; i < int(sockets.size()); ++i) {
        auto *socket = new QTcpSocket(this);
        sockets[i] = socket;
        connect(socket, &QTcpSocket::connected, this, [this, i] { settle(i, true); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, i] { settle(i, false); });
        socket->connectToHost(host, kPorts[i]);
    }
}

void WebProbe::settle(int index, bool ok)
{
    QTcpSocket *socket = sockets[index];
    if (!socket)
        return;
    sockets[index] = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    accepted[index] = ok;
    elapsed[index] = clock.elapsed();
    if (--pending > 0)
        return;
    limit->stop();
    WebAnswer answer;
    for (int i = 0; i < int(sockets.size()); ++i) {
        if (accepted[i]) {
            answer = {true, kPorts[i], elapsed[i]};
            break;
        }
    }
    emit finished(answer);
}

namespace {

bool worksWithoutPing(const WebAnswer &answer, bool pingAnswered)
{
    return answer.answered && !pingAnswered;
}

} // namespace

QString webAnswerHtml(const WebAnswer &answer, bool pingAnswered)
{
    if (worksWithoutPing(answer, pingAnswered)) {
        // At the verdict's size, so that it is read with the verdict and not as a footnote.
        return QStringLiteral("<div style='margin-top:14px; font-size:17pt; font-weight:600; color:" ZELVARIX_COLOUR_WARNING ";'>"
                              "🟠 Сайт работает, но не отвечает на ping</div>"
                              "<div style='margin-top:4px; color:" ZELVARIX_COLOUR_TEXT ";'>"
                              "Серверы часто настраивают не отвечать на ping-запросы; "
                              "сам сайт отвечает на порту %1 за %2 мс.</div>")
            .arg(answer.port)
            .arg(answer.elapsedMs);
    }
    const QString line = answer.answered
        ? QStringLiteral("🌐 Веб-сервер отвечает (порт %1, %2 мс)").arg(answer.port).arg(answer.elapsedMs)
        : QStringLiteral("🌐 Веб-сервер не отвечает");
    return QStringLiteral("<div style='margin-top:10px; font-size:12pt; color:%1;'>%2</div>")
        .arg(answer.answered ? QStringLiteral(ZELVARIX_COLOUR_SUCCESS) : QStringLiteral(ZELVARIX_COLOUR_TEXT), line);
}

QString siteCheckHtml(const QString &verdictHtml, const QString &reasonHtml, const WebAnswer &answer,
                      bool pingAnswered)
{
    const QString web = webAnswerHtml(answer, pingAnswered);
    if (worksWithoutPing(answer, pingAnswered))
        return verdictHtml + web + reasonHtml;
    return verdictHtml + reasonHtml + web;
}
