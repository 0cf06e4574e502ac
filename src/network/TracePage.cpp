#include "TracePage.h"

#include "HopTableModel.h"
#include "ProgramCommand.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton *viewButton(const QString &text, const QString &name, const QString &description, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("role", QStringLiteral("secondary"));
    button->setCheckable(true);
    button->setAccessibleDescription(description);
    return button;
}

} // namespace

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

    // The switch stands above the area; the table takes the output's place.
    QVBoxLayout *layout = frameLayout();
    const int at = layout->indexOf(outputArea());
    auto *switchRow = new QHBoxLayout;
    switchRow->setSpacing(0);
    tableButton = viewButton(QStringLiteral("Таблица"), QStringLiteral("hopViewTable"),
                             QStringLiteral("Показать узлы маршрута таблицей"), this);
    outputButton = viewButton(QStringLiteral("Вывод"), QStringLiteral("hopViewOutput"),
                              QStringLiteral("Показать вывод программы как есть"), this);
    auto *views = new QButtonGroup(this);
    views->addButton(tableButton);
    views->addButton(outputButton);
    switchRow->addWidget(tableButton);
    switchRow->addWidget(outputButton);
    switchRow->addStretch(1);
    layout->insertLayout(at, switchRow);
    layout->insertWidget(at + 2, hopTable, 1);
    tableButton->setChecked(true);
    showTable(true);
    connect(tableButton, &QPushButton::toggled, this, &TracePage::showTable);
}

void TracePage::showTable(bool table)
{
    hopTable->setVisible(table);
    outputArea()->setVisible(!table);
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
    fitColumns();
}

void TracePage::runEnded()
{
    reader.finish();
    hopModel->setHops(reader.hops());
    fitColumns();
}

// The header fits its columns to what they hold only when laid out again,
// which rows added to a page shown before are not.
void TracePage::fitColumns()
{
    for (int column = 0; column < hopModel->columnCount(); ++column) {
        if (column != 1)
            hopTable->resizeColumnToContents(column);
    }
}
