#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <xcb/xcb.h>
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
                    bool captureOutput, int timeoutMs)
{
    int pipeFds[2] = {-1, -1};
    if (captureOutput && pipe(pipeFds) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    const pid_t pid = spawn(argv, env, pipeFds[1]);
    RunResult r;
    if (captureOutput) {
        close(pipeFds[1]);
        char buf[4096];
        for (;;) {
            pollfd p{pipeFds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (timeoutMs > 0 && (left.count() <= 0 || poll(&p, 1, int(left.count())) == 0)) {
                kill(pid, SIGKILL);
                r.timedOut = true;
                break;
            }
            const ssize_t got = read(pipeFds[0], buf, sizeof buf);
            if (got <= 0)
                break;
            r.output.append(buf, static_cast<size_t>(got));
        }
        close(pipeFds[0]);
    }
    int status = 0;
    rusage usage{};
    if (timeoutMs > 0 && !captureOutput) {
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                r.timedOut = true;
                wait4(pid, &status, 0, &usage);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        wait4(pid, &status, 0, &usage);
    }
    const auto end = std::chrono::steady_clock::now();
    r.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    r.peakRssKb = usage.ru_maxrss;
    r.cpuMs = (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1000
        + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1000;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

MachineTimes machineTimes()
{
    MachineTimes t;
    std::ifstream stat("/proc/stat");
    std::string cpu;
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    if (!(stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal) || cpu != "cpu")
        return t;
    const double msPerTick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    t.busyMs = double(user + nice + system + irq + softirq) * msPerTick;
    t.stealMs = double(steal) * msPerTick;
    return t;
}

XServer::XServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    serverPid = fork();
    if (serverPid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    const ssize_t got = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (got <= 0)
        return;
    name = ":" + std::to_string(std::strtoul(buf, nullptr, 10));
    xcb_connection_t *c = xcb_connect(name.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Told of every top-level window mapped on the screen.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    connection = c;
}

XServer::~XServer()
{
    if (connection)
        xcb_disconnect(connection);
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
    }
}

void XServer::drainEvents()
{
    while (xcb_generic_event_t *e = xcb_poll_for_event(connection))
        std::free(e);
}

RunResult XServer::runToFirstMap(const std::vector<std::string> &argv, std::vector<std::string> env, int timeoutMs)
{
    RunResult r;
    if (!connection)
        return r;
    drainEvents();
    env.push_back("DISPLAY=" + name);
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    const pid_t pid = spawn(argv, env);
    bool mapped = false;
    bool left = false;
    int status = 0;
    rusage usage{};
    while (!mapped) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(connection)) {
            mapped = mapped || (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(e);
        }
        if (mapped)
            break;
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        left = wait4(pid, &status, WNOHANG, &usage) == pid;
        if (rest.count() <= 0 || left)
            break;
        pollfd p{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&p, 1, std::min<int>(int(rest.count()), 10));
    }
    const auto end = std::chrono::steady_clock::now();
    if (!left) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    r.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    r.peakRssKb = usage.ru_maxrss;
    r.exitCode = mapped ? 0 : -1;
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
