#pragma once

#include "Page.h"
#include "Platform.h"

#include <QTimer>

#include <functional>

class HistoryGraph;
class TopProcessList;
class QLabel;
class QProgressBar;

// Physical memory and swap in use, read every two seconds.
class RamPage : public Page
{
    Q_OBJECT

public:
    using Reader = std::function<platform::MemInfo()>;

    explicit RamPage(QWidget *parent = nullptr);
    // Takes its readings from reader instead of the system.
    explicit RamPage(Reader reader, QWidget *parent = nullptr);

    QString title() const override;

private slots:
    void refresh();

private:
    QLabel *usageLabel = nullptr;
    QLabel *freeLabel = nullptr;
    QLabel *swapLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    HistoryGraph *historyGraph = nullptr;
    TopProcessList *processList = nullptr;
    QTimer timer;
    Reader read;
};
