#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Measure {

namespace {

// `outFd` becomes the child's standard output (-1: /dev/null).
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int outFd = -1)
{
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string &kv : env)
            putenv(const_cast<char *>(kv.c_str()));
        const int devNull = open("/dev/null", O_RDWR);
        dup2(outFd >= 0 ? outFd : devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Nanoseconds that all live threads of the process have spent on a processor
// (scheduler statistics, finer than the tick counts of /proc/<pid>/stat).
long long cpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long sum = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        if (in >> ns)
            sum += ns;
    }
    closedir(dir);
    return sum;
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

RunResult runToExit(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                    bool captureOutput)
{
    int pipeFds[2] = {-1, -1};
    if (captureOutput && pipe(pipeFds) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(argv, env, pipeFds[1]);
    RunResult r;
    if (captureOutput) {
        close(pipeFds[1]);
        char buf[4096];
        ssize_t got;
        while ((got = read(pipeFds[0], buf, sizeof buf)) > 0)
            r.output.append(buf, static_cast<size_t>(got));
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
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
        results[i].rssStartKb = results[i].rssMaxKb = rssKb(pids[i]);
    }
    const auto start = std::chrono::steady_clock::now();
    // Resident size once a second, so that growth that comes and goes shows too.
    for (int s = 0; s < seconds; ++s) {
        std::this_thread::sleep_until(start + std::chrono::seconds(s + 1));
        for (size_t i = 0; i < pids.size(); ++i)
            results[i].rssMaxKb = std::max(results[i].rssMaxKb, rssKb(pids[i]));
    }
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
