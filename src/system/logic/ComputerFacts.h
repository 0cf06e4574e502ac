#pragma once

#include <QString>
#include <QtGlobal>

// The facts of the computer information page, read once at start.
struct ComputerFacts
{
    QString hostName;
    QString productName;
    QString kernelType;
    QString kernelVersion;
    QString cpuArchitecture;
    QString processorName; // as the system gives it; may be blank
    int logicalProcessors = 0;
    quint64 millisecondsSinceBoot = 0;
};

[[nodiscard]] ComputerFacts readComputerFacts();
