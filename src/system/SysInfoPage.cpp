#include "SysInfoPage.h"

#include "ComputerFacts.h"
#include "MonitorWidgets.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

SysInfoPage::SysInfoPage(QWidget *parent) : SysInfoPage(readComputerFacts(), parent) {}

SysInfoPage::SysInfoPage(const ComputerFacts &facts, QWidget *parent) : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, QStringLiteral("Информация о ПК"), 16);

    infoText = new QTextEdit(this);
    infoText->setObjectName(QStringLiteral("infoText"));
    infoText->setReadOnly(true);
    layout->addWidget(infoText, 1);

    buildInfo(facts);
}

QString SysInfoPage::title() const
{
    return QStringLiteral("Информация о ПК");
}

void SysInfoPage::addField(const QString &name, const QString &value)
{
    infoText->append(QStringLiteral("<b>%1:</b> %2").arg(name.toHtmlEscaped(), value.toHtmlEscaped()));
}

QString SysInfoPage::formatUptime(quint64 milliseconds)
{
    const quint64 seconds = milliseconds / 1000;
    const quint64 days = seconds / 86400;
    const quint64 hours = (seconds % 86400) / 3600;
    const quint64 minutes = (seconds % 3600) / 60;
    return QStringLiteral("%1 д %2 ч %3 мин").arg(days).arg(hours).arg(minutes);
}

void SysInfoPage::buildInfo(const ComputerFacts &facts)
{
    addField(QStringLiteral("Хост"), facts.hostName);
    addField(QStringLiteral("Продукт"), facts.productName);
    addField(QStringLiteral("Ядро"), QStringLiteral("%1 %2").arg(facts.kernelType, facts.kernelVersion));
    addField(QStringLiteral("Архитектура"), facts.cpuArchitecture);
    const QString processor = facts.processorName.trimmed();
    if (!processor.isEmpty())
        addField(QStringLiteral("CPU"), processor);
    addField(QStringLiteral("Ядер CPU"), QString::number(facts.logicalProcessors));
    addField(QStringLiteral("Время работы"), formatUptime(facts.millisecondsSinceBoot));

    infoText->moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
}
