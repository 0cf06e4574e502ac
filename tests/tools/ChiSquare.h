#pragma once

#include <QList>

#include <cmath>

// Pearson's statistic of observed counts against expected counts.
inline double chiSquare(const QList<double> &observed, const QList<double> &expected)
{
    double sum = 0;
    for (qsizetype i = 0; i < observed.size(); ++i)
        sum += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    return sum;
}

// A bound that a fair sample with `degrees` degrees of freedom exceeds about
// once in a billion runs (six standard deviations and a margin above the
// mean), while a biased draw exceeds it by far.
inline double generousChiSquareBound(int degrees)
{
    return degrees + 6 * std::sqrt(2.0 * degrees) + 20;
}
