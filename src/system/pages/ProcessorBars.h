#pragma once

#include <QWidget>

#include <vector>

// One small vertical bar per logical processor, 0 … 100 each, numbered from 1.
class ProcessorBars : public QWidget
{
    Q_OBJECT

public:
    explicit ProcessorBars(QWidget *parent = nullptr);

    void setValues(const std::vector<int> &percents);
    [[nodiscard]] const std::vector<int> &values() const { return bars; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<int> bars;
};
