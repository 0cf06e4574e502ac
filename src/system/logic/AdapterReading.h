#pragma once

#include "AdapterReport.h"
#include "BackgroundJob.h"

#include <QObject>

#include <vector>

// Reads the network adapters off the window's thread: the system may take
// tens of milliseconds to list them.
class AdapterReading : public QObject
{
    Q_OBJECT

public:
    explicit AdapterReading(QObject *parent = nullptr);

    // False, and nothing starts, while a reading runs.
    bool start();
    [[nodiscard]] bool isRunning() const { return runner.isRunning(); }
    // What the last reading found, in the order the page shows; InProgress
    // until one has ended.
    [[nodiscard]] AdapterReport::Reading reading() const { return state; }
    [[nodiscard]] const std::vector<platform::NetworkAdapter> &adapters() const { return found; }

signals:
    void finished();

private:
    BackgroundJob runner;
    AdapterReport::Reading state = AdapterReport::Reading::InProgress;
    std::vector<platform::NetworkAdapter> found;
};
