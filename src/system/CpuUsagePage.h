#pragma once

#include "Page.h"
#include "Platform.h"

#include <QTimer>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;

// Load of the whole processor, sampled once a second.
class CpuUsagePage : public Page
{
    Q_OBJECT

public:
    using Sampler = std::function<platform::CpuTimes()>;

    explicit CpuUsagePage(QWidget *parent = nullptr);
    // Takes its samples from sampler instead of the system.
    explicit CpuUsagePage(Sampler sampler, QWidget *parent = nullptr);


private slots:
    void refresh();

private:
    QLabel *valueLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QTimer timer;
    Sampler sample;
    std::uint64_t lastIdle = 0;
    std::uint64_t lastTotal = 0; // 0: no previous sample
};
