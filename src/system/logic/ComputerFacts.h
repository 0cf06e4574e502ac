#pragma once

#include <QList>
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

// One line of the page: "name: value".
struct FactRow
{
    QString name;
    QString value;

    bool operator==(const FactRow &other) const { return name == other.name && value == other.value; }
};

// The facts as the page lists them, in order; a blank processor name has no row.
[[nodiscard]] QList<FactRow> factRows(const ComputerFacts &facts);
