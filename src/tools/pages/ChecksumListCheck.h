#pragma once

#include <QObject>

class ChecksumTable;
class HashJob;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What the hash page shows of a check of every file a list of sums names:
// its button, the "Только ошибки" box, the summary line and the table, fed
// by the page's job. The page starts and ends the check; this only shows it.
class ChecksumListCheck : public QObject
{
    Q_OBJECT

public:
    // The controls are made on `page`; addTo() places them.
    ChecksumListCheck(QWidget *page, HashJob *job);

    // The button and the box, which the page places beside the digest's verdict.
    [[nodiscard]] QPushButton *button() const { return browseButton; }
    [[nodiscard]] QCheckBox *failuresOnlyBox() const { return failuresOnly; }
    // The summary, then the table, which takes the spare height.
    void addTo(QVBoxLayout *layout);
    // Whether the button may start a check (not while the page is busy).
    void setEnabled(bool enabled);

    // A check starts: what an earlier one showed goes.
    void begin();
    // The job has finished: the summary.
    void finish();
    // Hides the list's controls, for a check of one file.
    void fold();

signals:
    // The user chose a list to check.
    void chosen(const QString &path);

private:
    void browse();
    void showListRead();
    void showChecked(int first, int count);

    QWidget *page;
    HashJob *job;
    QPushButton *browseButton = nullptr;
    QCheckBox *failuresOnly = nullptr;
    QLabel *summaryLabel = nullptr;
    ChecksumTable *table = nullptr;
    int listedFiles = 0;
};
