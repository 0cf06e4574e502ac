#include "DigestTable.h"

#include "PageKit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStandardItemModel>

DigestTable::DigestTable(QWidget *parent)
    : QTableView(parent), model(new QStandardItemModel(0, 2, this))
{
    model->setHorizontalHeaderLabels({QStringLiteral("Алгоритм"), QStringLiteral("Хеш")});
    setModel(model);
    setObjectName(QStringLiteral("allDigests"));
    setProperty("role", QStringLiteral("digests"));
    setAccessibleName(QStringLiteral("Хеши файла по всем алгоритмам"));
    setToolTip(QStringLiteral("Двойной щелчок или Enter копирует хеш строки"));
    // A long digest keeps its beginning and end, as people compare them.
    pagekit::setUpResultTable(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) { copyRow(index.row()); });
}

void DigestTable::setDigests(const QStringList &names, const QStringList &hex)
{
    model->setRowCount(0);
    for (int i = 0; i < names.size() && i < hex.size(); ++i) {
        auto *name = new QStandardItem(names[i]);
        auto *digest = new QStandardItem(hex[i]);
        digest->setToolTip(hex[i]);
        model->appendRow({name, digest});
    }
    // No taller than its rows: spare height stays below, as when there is no
    // table; at the window's least height one row shows and the rest scroll.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int chrome = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    setMaximumHeight(chrome + int(model->rowCount()) * rowHeight);
    setMinimumHeight(chrome + rowHeight);
}

void DigestTable::copyRow(int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    QGuiApplication::clipboard()->setText(model->item(row, 1)->text());
    emit copied(model->item(row, 0)->text());
}
