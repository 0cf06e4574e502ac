#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Measure {

namespace {

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string &kv : env)
            putenv(const_cast<char *>(kv.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Nanoseconds the process has spent on a processor (scheduler statistics).
long long cpuNs(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    in >> ns;
    return ns;
}

long rssKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kb = 0;
            fields >> kb;
            return kb;
        }
    }
    return -1;
}

} // namespace

RunResult runToExit(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(argv, env);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    RunResult r;
    r.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    r.peakRssKb = usage.ru_maxrss;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<IdleResult> measureIdle(const std::vector<std::vector<std::string>> &programs,
                                    const std::vector<std::string> &env, int warmupS, int seconds)
{
    std::vector<pid_t> pids;
    for (const auto &argv : programs)
        pids.push_back(spawn(argv, env));
    std::this_thread::sleep_for(std::chrono::seconds(warmupS));

    std::vector<long long> cpuStart;
    std::vector<IdleResult> results(pids.size());
    for (size_t i = 0; i < pids.size(); ++i) {
        cpuStart.push_back(cpuNs(pids[i]));
        results[i].rssStartKb = rssKb(pids[i]);
    }
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double wallNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    for (size_t i = 0; i < pids.size(); ++i) {
        results[i].cpuPercentOfCore = 100.0 * double(cpuNs(pids[i]) - cpuStart[i]) / wallNs;
        results[i].rssEndKb = rssKb(pids[i]);
        kill(pids[i], SIGTERM);
        waitpid(pids[i], nullptr, 0);
    }
    return results;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace Measure
