#include "ComputerFacts.h"

#include "Platform.h"

#include <QSysInfo>

ComputerFacts readComputerFacts()
{
    ComputerFacts facts;
    facts.hostName = QSysInfo::machineHostName();
    facts.productName = QSysInfo::prettyProductName();
    facts.kernelType = QSysInfo::kernelType();
    facts.kernelVersion = QSysInfo::kernelVersion();
    facts.cpuArchitecture = QSysInfo::currentCpuArchitecture();
    facts.processorName = QString::fromStdString(platform::processorName());
    facts.logicalProcessors = platform::logicalProcessorCount();
    facts.millisecondsSinceBoot = platform::millisecondsSinceBoot();
    return facts;
}
