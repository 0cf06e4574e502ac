#include "ComputerFacts.h"

#include "Platform.h"
#include "SystemText.h"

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

QList<FactRow> factRows(const ComputerFacts &facts)
{
    QList<FactRow> rows{
        {QStringLiteral("Хост"), facts.hostName},
        {QStringLiteral("Продукт"), facts.productName},
        {QStringLiteral("Ядро"), QStringLiteral("%1 %2").arg(facts.kernelType, facts.kernelVersion)},
        {QStringLiteral("Архитектура"), facts.cpuArchitecture},
    };
    const QString processor = facts.processorName.trimmed();
    if (!processor.isEmpty())
        rows.append({QStringLiteral("CPU"), processor});
    rows.append({QStringLiteral("Ядер CPU"), QString::number(facts.logicalProcessors)});
    rows.append({QStringLiteral("Время работы"), SystemText::uptime(facts.millisecondsSinceBoot)});
    return rows;
}
