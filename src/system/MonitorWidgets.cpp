#include "MonitorWidgets.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

QLabel *addBigFigure(QVBoxLayout *layout, QWidget *page, const QString &objectName,
                     const QString &styleSheet)
{
    auto *label = new QLabel(QStringLiteral("—"), page);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(styleSheet);
    layout->addWidget(label, 1);
    return label;
}

QProgressBar *addUsageBar(QVBoxLayout *layout, QWidget *page)
{
    auto *bar = new QProgressBar(page);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setFixedHeight(16);
    bar->setStyleSheet(QStringLiteral(
        "QProgressBar { background-color:#e4e8ee; border:none; border-radius:8px; }"
        "QProgressBar::chunk { background-color:#4b8cf8; border-radius:8px; }"));
    layout->addWidget(bar, 0);
    return bar;
}

QLabel *addCentredLine(QVBoxLayout *layout, QWidget *page)
{
    auto *label = new QLabel(page);
    label->setObjectName(QStringLiteral("description"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0);
    return label;
}
