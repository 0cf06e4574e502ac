#include "CpuUsagePage.h"

#include "CpuLoad.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

CpuUsagePage::CpuUsagePage(QWidget *parent) : CpuUsagePage(platform::readCpuTimes, parent) {}

CpuUsagePage::CpuUsagePage(Sampler sampler, QWidget *parent)
    : Page(parent), sample(std::move(sampler))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(20);

    auto *heading = new QLabel(QStringLiteral("Загрузка CPU"), this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    layout->addWidget(heading, 0);

    valueLabel = new QLabel(QStringLiteral("—"), this);
    valueLabel->setObjectName(QStringLiteral("valueLabel"));
    valueLabel->setAlignment(Qt::AlignCenter);
    valueLabel->setStyleSheet(QStringLiteral("font-size:34pt; font-weight:600; color:#1f232b;"));
    layout->addWidget(valueLabel, 1);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    progressBar->setFixedHeight(16);
    progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar { background-color:#e4e8ee; border:none; border-radius:8px; }"
        "QProgressBar::chunk { background-color:#4b8cf8; border-radius:8px; }"));
    layout->addWidget(progressBar, 0);

    descriptionLabel = new QLabel(this);
    descriptionLabel->setObjectName(QStringLiteral("description"));
    descriptionLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(descriptionLabel, 0);

    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &CpuUsagePage::refresh);
    timer.start();

    // The baseline: the first tick reports the load over its first second.
    const platform::CpuTimes first = sample();
    lastIdle = first.idle;
    lastTotal = first.total;
}

QString CpuUsagePage::title() const
{
    return QStringLiteral("Загрузка CPU");
}

void CpuUsagePage::refresh()
{
    const platform::CpuTimes now = sample();
    const CpuLoad load = computeCpuLoad({lastIdle, lastTotal}, now);
    // A failed sample is (0, 0), so the next tick has no previous sample.
    lastIdle = now.idle;
    lastTotal = now.total;

    progressBar->setValue(load.barValue);
    valueLabel->setText(QStringLiteral("%1%").arg(QString::number(load.percent, 'f', 1)));
    descriptionLabel->setText(QStringLiteral("Обновляется каждую секунду"));
}
