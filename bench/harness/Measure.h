#pragma once

#include <string>
#include <vector>

// Process measurements for the benchmark, Linux only.
namespace Measure {

struct RunResult
{
    double wallMs = 0;
    long peakRssKb = 0;
    int exitCode = -1;
    std::string output; // standard output, when asked for
};

// Starts `argv` with `env` added to the environment and waits for it to end.
// Standard output is kept in `output` when `captureOutput`, else discarded;
// standard error is always discarded.
RunResult runToExit(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                    bool captureOutput = false);

struct IdleResult
{
    double cpuPercentOfCore = 0;
    long rssStartKb = 0;
    long rssEndKb = 0;
    long rssMaxKb = 0;
};

// Starts all programs at once, lets them settle for `warmupS`, then measures
// `seconds` of their life side by side; stops them afterwards.
std::vector<IdleResult> measureIdle(const std::vector<std::vector<std::string>> &programs,
                                    const std::vector<std::string> &env, int warmupS, int seconds);

double median(std::vector<double> values);

} // namespace Measure
