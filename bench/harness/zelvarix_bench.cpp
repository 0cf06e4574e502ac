// Measures Zelvarix against its references in one run and prints one table:
// figure, Zelvarix, reference, ratio, target, met.
//   zelvarix_bench [--runs N] [--idle-seconds S]
#include "Measure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Row
{
    std::string figure;
    std::string ours;
    std::string reference;
    std::string ratio;
    std::string target;
    std::string met;
};

std::string fmt(const char *format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

void printTable(const std::vector<Row> &rows)
{
    std::printf("| %-34s | %-14s | %-14s | %-7s | %-10s | %-4s |\n", "figure", "Zelvarix", "reference", "ratio",
                "target", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(9, '-').c_str(), std::string(12, '-').c_str(),
                std::string(6, '-').c_str());
    for (const Row &r : rows)
        std::printf("| %-34s | %-14s | %-14s | %-7s | %-10s | %-4s |\n", r.figure.c_str(), r.ours.c_str(),
                    r.reference.c_str(), r.ratio.c_str(), r.target.c_str(), r.met.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 15;
    int idleSeconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--idle-seconds"))
            idleSeconds = std::atoi(argv[i + 1]);
    }

    const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
    const std::vector<std::string> probe = {ZELVARIX_PROBE};
    const std::vector<std::string> bare = {BARE_WINDOW};
    std::vector<Row> rows;

    // Start-up and peak memory: alternate the two programs so that drift in
    // the machine's load hits both alike; one warm-up run each first.
    Measure::runToExit(probe, env);
    Measure::runToExit(bare, env);
    std::vector<double> ourMs, refMs, ourKb, refKb;
    for (int i = 0; i < runs; ++i) {
        const auto a = Measure::runToExit(probe, env);
        const auto b = Measure::runToExit(bare, env);
        if (a.exitCode != 0 || b.exitCode != 0) {
            std::fprintf(stderr, "a start-up probe failed (exit %d / %d)\n", a.exitCode, b.exitCode);
            return 1;
        }
        ourMs.push_back(a.wallMs);
        refMs.push_back(b.wallMs);
        ourKb.push_back(double(a.peakRssKb));
        refKb.push_back(double(b.peakRssKb));
    }
    const double startRatio = Measure::median(ourMs) / Measure::median(refMs);
    rows.push_back({"start-up, median of " + std::to_string(runs) + " (ms)", fmt("%.1f", Measure::median(ourMs)),
                    fmt("%.1f", Measure::median(refMs)), fmt("%.2f", startRatio), "<= 1.30",
                    startRatio <= 1.3 ? "yes" : "no"});
    const double memRatio = Measure::median(ourKb) / Measure::median(refKb);
    rows.push_back({"peak RSS at start-up (MiB)", fmt("%.1f", Measure::median(ourKb) / 1024),
                    fmt("%.1f", Measure::median(refKb) / 1024), fmt("%.2f", memRatio), "<= 1.30",
                    memRatio <= 1.3 ? "yes" : "no"});

    // Idle: the real application and the bare window side by side.
    const auto idle = Measure::measureIdle({{ZELVARIX_EXE}, {BARE_WINDOW, "--stay"}}, env, 5, idleSeconds);
    const double ourCpu = idle[0].cpuPercentOfCore;
    const double refCpu = idle[1].cpuPercentOfCore;
    rows.push_back({"idle CPU over " + std::to_string(idleSeconds) + " s (% of a core)", fmt("%.4f", ourCpu),
                    fmt("%.4f", refCpu), refCpu > 0 ? fmt("%.2f", ourCpu / refCpu) : "-", "< 0.1 %",
                    ourCpu < 0.1 ? "yes" : "no"});
    const long growth = idle[0].rssEndKb - idle[0].rssStartKb;
    rows.push_back({"idle RSS growth (KiB)", std::to_string(growth),
                    std::to_string(idle[1].rssEndKb - idle[1].rssStartKb), "-", "<= 0",
                    growth <= 0 ? "yes" : "no"});

    printTable(rows);
    return 0;
}
