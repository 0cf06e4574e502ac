#include "TracePage.h"

#include "HopTableModel.h"
#include "ProgramCommand.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TracePage::TracePage(QWidget *parent)
    : CommandPage(QStringLiteral("Трассировка"),
                  QStringLiteral("Показывает маршрут пакетов до указанного адреса (tracert, "
                                 "traceroute или tracepath)."),
                  QStringLiteral("Введите IP или домен"), parent)
    // Looked up once: a program installed or removed later is noticed at the next start.
    , programPath(locateTraceProgram())
{
    hopModel = new HopTableModel(this);
    hopTable = new QTableView(this);
    hopTable->setObjectName(QStringLiteral("hopTable"));
    hopTable->setAccessibleName(QStringLiteral("Узлы маршрута"));
    hopTable->setModel(hopModel);
    hopTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    hopTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hopTable->verticalHeader()->hide();
    hopTable->setWordWrap(false);
    hopTable->setTextElideMode(Qt::ElideMiddle);
    QHeaderView *header = hopTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The name takes what is left, so a long one never widens the page.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setMinimumSectionSize(36);
    frameLayout()->addWidget(hopTable, 1);
}

ProgramCommand TracePage::command(const QString &host) const
{
    return traceCommand(programPath, host);
}

void TracePage::runStarted()
{
    reader = TraceHopReader();
    hopModel->clear();
}

void TracePage::outputArrived(const QString &text)
{
    reader.feed(text);
    hopModel->setHops(reader.hopsSoFar());
}

void TracePage::runEnded()
{
    reader.finish();
    hopModel->setHops(reader.hops());
}
