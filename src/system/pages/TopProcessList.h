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

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void take(platform::ProcessSnapshot current);
    void display(const ProcessRanking::Ranking &ranking);

    Rank rank;
    BackgroundJob job;
    platform::ProcessSnapshot previous;
    ProcessRanking::Ranking shown;
    QLabel *heading = nullptr;
    QLabel *note = nullptr;
    QList<StatusLine *> names;
    QList<QLabel *> values;
};
