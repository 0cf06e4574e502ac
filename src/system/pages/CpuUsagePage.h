#pragma once

#include "Page.h"
#include "Platform.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class HistoryGraph;
class ProcessorBars;
class TopProcessList;
class QLabel;
class QProgressBar;

// Load of the whole processor, sampled once a second.
class CpuUsagePage : public Page
{
    Q_OBJECT

public:
    using Sampler = std::function<platform::CpuTimes()>;
    using ProcessorSampler = std::function<std::vector<platform::CpuTimes>()>;

    explicit CpuUsagePage(QWidget *parent = nullptr);
    // Takes its samples from sampler instead of the system, and no samples
    // of single processors.
    explicit CpuUsagePage(Sampler sampler, QWidget *parent = nullptr);
    // Takes the whole processor's and each processor's samples, at the same
    // ticks, from the two samplers.
    CpuUsagePage(Sampler sampler, ProcessorSampler processorSampler, QWidget *parent = nullptr);

    QString title() const override;

private slots:
    void refresh();

private:
    QLabel *valueLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    HistoryGraph *historyGraph = nullptr;
    ProcessorBars *processorBars = nullptr;
    TopProcessList *processList = nullptr;
    QTimer timer;
    Sampler sample;
    ProcessorSampler sampleProcessors;
    std::uint64_t lastIdle = 0;
    std::uint64_t lastTotal = 0; // 0: no previous sample
    std::vector<platform::CpuTimes> lastProcessors;
};
