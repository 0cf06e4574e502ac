#pragma once

#include <QObject>

class ChecksumTable;
class HashJob;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The hash page's check of every file a checksum list names: its button, its
// summary line and its table, fed by the page's job.
class ChecksumListCheck : public QObject
{
    Q_OBJECT

public:
    // The controls are made on `page`; addTo() places them.
    ChecksumListCheck(QWidget *page, HashJob *job);

    // The button, which the page places beside the digest's verdict.
    [[nodiscard]] QPushButton *button() const { return browseButton; }
    // The summary, shown from the first check on, then the table, which takes the spare height.
    void addTo(QVBoxLayout *layout);
    // Whether the button may start a check (not while the page is busy).
    void setEnabled(bool enabled);
    [[nodiscard]] bool isChecking() const { return checking; }

    // Checks the files the list at `path` names; started() comes first.
    void verify(const QString &path);
    // The job has finished: ended() follows once every row is shown.
    void jobEnded();
    // The job was stopped without a word: nothing more is shown, no ended().
    void abandon();

signals:
    void started();
    void ended();

private:
    void browse();
    void showListRead();
    void showChecked();
    void settle();

    QWidget *page;
    HashJob *job;
    QPushButton *browseButton = nullptr;
    QLabel *summaryLabel = nullptr;
    ChecksumTable *table = nullptr;
    bool checking = false;
    bool jobDone = false; // the job has finished
    int listedFiles = 0;
    int skippedLines = 0;
};
