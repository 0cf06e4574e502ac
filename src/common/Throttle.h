#pragma once

#include <QElapsedTimer>

// True at most every `intervalMs`, whatever the rate it is asked at.
class Throttle
{
public:
    explicit Throttle(int intervalMs) : interval(intervalMs) { clock.start(); }
    bool due()
    {
        if (clock.elapsed() < interval)
            return false;
        clock.restart();
        return true;
    }

private:
    int interval;
    QElapsedTimer clock;
};
