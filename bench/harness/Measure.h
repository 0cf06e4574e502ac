#pragma once

#include <string>
#include <vector>

struct xcb_connection_t;

// Process measurements for the benchmark, Linux only.
namespace Measure {

struct RunResult
{
    double wallMs = 0;
    long peakRssKb = 0;
    double cpuMs = 0; // user and system time of the program and its threads (runToExit only)
    int exitCode = -1;
    std::string output; // standard output, when asked for
    bool timedOut = false;
};

// Starts `argv` with `env` added to the environment and waits for it to end.
// Standard output is kept in `output` when `captureOutput`, else discarded;
// standard error is always discarded.
// With `timeoutMs` above 0, a program still running then is killed and
// `timedOut` set.
RunResult runToExit(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                    bool captureOutput = false, int timeoutMs = 0);

// A private X server (Xvfb) that start-up is measured against: the time from
// starting a program until X maps its first window.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    [[nodiscard]] bool ok() const { return connection != nullptr; }
    [[nodiscard]] const std::string &display() const { return name; }

    // Starts `argv` on this display and kills it as soon as its first window
    // is mapped; `wallMs` is the time until then and `peakRssKb` the peak
    // resident size until then. `exitCode` is 0 when a window was mapped,
    // -1 when none was within `timeoutMs` or the program left first.
    RunResult runToFirstMap(const std::vector<std::string> &argv, std::vector<std::string> env,
                            int timeoutMs = 20000);

private:
    void drainEvents();

    int serverPid = -1;
    std::string name;
    xcb_connection_t *connection = nullptr;
};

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

// Processor time of the whole machine since boot, all processors summed:
// busy (every program, the kernel included) and stolen by the host of a
// virtual machine. Differences of two readings tell what a span cost.
struct MachineTimes
{
    double busyMs = 0;
    double stealMs = 0;
};
MachineTimes machineTimes();

double median(std::vector<double> values);

} // namespace Measure
