#pragma once

#include <QTableWidget>

class HashJob;
class QTimer;

// The files of a checksum list with their expected digests and results, as
// the job reads and checks them. Rows and results go in a few at a time,
// within a few milliseconds per pass of the event loop, so that however long
// the list, the window answers meanwhile.
class ChecksumTable : public QTableWidget
{
    Q_OBJECT

public:
    explicit ChecksumTable(QWidget *parent = nullptr);

    // Empties and hides the table.
    void reset();
    // Shows the `listed` files the job has read, and their results as they come.
    void follow(const HashJob *job, int listed);
    // Stops filling; what is in the table stays.
    void stopFilling();
    // More results have come.
    void resultsArrived();
    // Every listed row and every result that has come is in the table.
    [[nodiscard]] bool caughtUp() const;

signals:
    // The table has caught up with the job after a pass of filling.
    void filled();

private:
    void fill();

    const HashJob *job = nullptr;
    QTimer *fillTimer = nullptr;
    int listedFiles = 0;
    int rowsFilled = 0;
    int resultsShown = 0; // rows whose result cell is up to date
};
