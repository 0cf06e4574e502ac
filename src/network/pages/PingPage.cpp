#include "PingPage.h"

#include "LatencyGraph.h"
#include "PageKit.h"
#include "ProgramCommand.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Requests the graph shows across its width: a minute of `ping` on Linux.
constexpr int kGraphPoints = 60;

} // namespace

PingPage::PingPage(QWidget *parent)
    : CommandPage(QStringLiteral("Ping"),
                  QStringLiteral("Отправка ICMP-запросов к указанному адресу. Вывод обновляется в "
                                 "реальном времени."),
                  QStringLiteral("Введите IP или домен"), parent)
{
    statisticsLabel = pagekit::hintLabel(QString(), this);
    statisticsLabel->setObjectName(QStringLiteral("pingStatistics"));
    statisticsLabel->setAccessibleName(QStringLiteral("Статистика ping"));
    statisticsLabel->setWordWrap(true);
    // Wrapped to the page's width, never widening it.
    statisticsLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    frameLayout()->addWidget(statisticsLabel, 0);
    graph = new LatencyGraph(kGraphPoints, this);
    graph->setObjectName(QStringLiteral("latencyGraph"));
    graph->setAccessibleName(QStringLiteral("График времени ответа"));
    graph->setFixedHeight(72);
    graph->hide();
    frameLayout()->addWidget(graph, 0);
}

QString PingPage::program() const
{
    return pingProgram();
}

// Every lost request is told as it happens, so the figures follow a silent host.
QStringList PingPage::arguments(const QString &host) const
{
    return pingArguments(host, kThisSystem, LostRequests::AsTheyHappen);
}

QList<QPair<QString, QString>> PingPage::environment() const
{
    return pingEnvironment();
}

void PingPage::runStarted()
{
    reader = PingStatisticsReader();
    running = true;
    graph->clear();
    graph->show();
    showStatistics();
}

void PingPage::outputArrived(const QString &text)
{
    reader.feed(text);
    showStatistics();
}

// The figures so far stay after the run ends, stopped or not.
void PingPage::runEnded()
{
    reader.finish();
    running = false;
    showStatistics();
}

void PingPage::showStatistics()
{
    const PingStatistics statistics = reader.statistics();
    statisticsLabel->setText(pingStatusText(statistics, running));
    graph->setLatencies(statistics.latencies);
}
