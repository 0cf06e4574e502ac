#include "SysInfoPage.h"

#include "ComputerFacts.h"
#include "PageFrame.h"
#include "SystemText.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

QString SysInfoPage::title() const
{
    return QStringLiteral("Информация о ПК");
}

SysInfoPage::SysInfoPage(QWidget *parent) : SysInfoPage(readComputerFacts(), parent) {}

SysInfoPage::SysInfoPage(const ComputerFacts &facts, QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16);

    infoText = new QTextEdit(this);
    infoText->setAccessibleName(QStringLiteral("Сведения о компьютере"));
    infoText->setObjectName(QStringLiteral("infoText"));
    infoText->setReadOnly(true);
    layout->addWidget(infoText, 1);

    buildInfo(facts);
}

void SysInfoPage::addField(const QString &name, const QString &value)
{
    infoText->append(QStringLiteral("<b>%1:</b> %2").arg(name.toHtmlEscaped(), value.toHtmlEscaped()));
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
    addField(QStringLiteral("Время работы"), SystemText::uptime(facts.millisecondsSinceBoot));

    infoText->moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
}
