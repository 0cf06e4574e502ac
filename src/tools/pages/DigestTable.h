#pragma once

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

// Every digest of one file, a row per algorithm; a double click or Enter on a
// row copies its digest.
class DigestTable : public QTableView
{
    Q_OBJECT

public:
    explicit DigestTable(QWidget *parent = nullptr);

    // A digest per name, in the same order; empty lists clear the table.
    void setDigests(const QStringList &names, const QStringList &hex);
    // The row's digest is on the clipboard.
    void copyRow(int row);

signals:
    void copied(const QString &name);

private:
    QStandardItemModel *model;
};
