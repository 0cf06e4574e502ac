#pragma once

#include "SampleHistory.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

// The last minute of one or more 0 … 100 % gauges as lines, newest at the
// right edge.
class HistoryGraph : public QWidget
{
    Q_OBJECT

public:
    // points: how many readings fill the width; seconds: the time they span.
    HistoryGraph(int points, int seconds, QWidget *parent = nullptr);

    // Adds a line; its name appears in the legend. Returns its index.
    int addSeries(const QString &name, const QColor &color);
    // The next reading of one line, in percent; kept within 0 … 100.
    void addValue(int series, double percent);
    [[nodiscard]] std::vector<double> values(int series) const;
    [[nodiscard]] int seriesCount() const { return static_cast<int>(lines.size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line
    {
        QString name;
        QColor color;
        SampleHistory history;
    };

    int points;
    int seconds;
    std::vector<Line> lines;
};
