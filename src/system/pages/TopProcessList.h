#pragma once

#include "BackgroundJob.h"
#include "ProcessRanking.h"
#include "ProcessSample.h"

#include <QWidget>

#include <functional>

class QLabel;
class StatusLine;

// The few processes that load the computer most, under a page's gauge. The
// page calls refresh() from its own timer; the reading runs off the window's
// thread, and only while the list is on screen: hidden, it reads nothing and
// forgets its last reading, so that a ranking never spans the time away.
// In a window smaller than 820 × 580 it gives up its last rows, and at the
// window's least size the whole list, rather than make the window taller.
class TopProcessList : public QWidget
{
    Q_OBJECT

public:
    // What a page lists from the previous and the current reading.
    using Rank = std::function<ProcessRanking::Ranking(const platform::ProcessSnapshot &previous,
                                                       const platform::ProcessSnapshot &current)>;

    TopProcessList(const QString &heading, const QString &tip, Rank rank, QWidget *parent);

    // Starts a reading, unless the list is hidden or the last one still runs.
    void refresh();
    [[nodiscard]] const ProcessRanking::Ranking &ranking() const { return shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // How many rows the list has room for at its present height.
    [[nodiscard]] int rowsShown() const { return rowsWithRoom; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void take(platform::ProcessSnapshot current);
    void display(const ProcessRanking::Ranking &ranking);
    [[nodiscard]] int heightFor(int rows) const;

    Rank rank;
    BackgroundJob job;
    platform::ProcessSnapshot previous;
    ProcessRanking::Ranking shown;
    QLabel *heading = nullptr;
    QLabel *note = nullptr;
    QList<StatusLine *> names;
    QList<QLabel *> values;
    int rowsWithRoom = ProcessRanking::kListed;
};
