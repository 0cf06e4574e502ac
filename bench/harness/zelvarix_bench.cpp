// Measures Zelvarix against its references in one run and prints one table:
// figure, Zelvarix, reference, ratio, target, met.
//   zelvarix_bench [--parts startup,idle,micro,hash] [--runs N] [--idle-seconds S]
//                  [--hash-runs N] [--hash-mib M] [--scratch DIR] [--fonts FONTCONFIG_FILE]
// With --fonts, the start-up and idle programs (application and references
// alike) see only the fonts that the given fontconfig file lets through.
#include "Measure.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

struct Options
{
    std::string parts = "startup,idle,micro,hash";
    int runs = 15;
    int idleSeconds = 60;
    int hashRuns = 3;
    long hashMib = 1024;
    std::string scratch = "/tmp";
    std::string fonts;

    bool wants(const std::string &part) const { return ("," + parts + ",").find("," + part + ",") != std::string::npos; }
};

std::string fmt(const char *format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string yesNo(bool met)
{
    return met ? "yes" : "no";
}

void printTable(const std::vector<Row> &rows)
{
    std::printf("| %-50s | %-9s | %-25s | %-6s | %-8s | %-4s |\n", "figure", "Zelvarix", "reference", "ratio",
                "target", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(52, '-').c_str(), std::string(11, '-').c_str(),
                std::string(27, '-').c_str(), std::string(8, '-').c_str(), std::string(10, '-').c_str(),
                std::string(6, '-').c_str());
    for (const Row &r : rows)
        std::printf("| %-50s | %-9s | %-25s | %-6s | %-8s | %-4s |\n", r.figure.c_str(), r.ours.c_str(),
                    r.reference.c_str(), r.ratio.c_str(), r.target.c_str(), r.met.c_str());
    std::fflush(stdout);
}

// The hash part's scratch files, removed however the run ends.
char gBigFile[4096];
char gEmptyFile[4096];
char gScratchDir[4096];

void removeScratch()
{
    if (gScratchDir[0]) {
        unlink(gBigFile);
        unlink(gEmptyFile);
        rmdir(gScratchDir);
    }
}

void removeScratchAndLeave(int signal)
{
    removeScratch();
    _exit(128 + signal);
}

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "zelvarix_bench: %s\n", what.c_str());
    removeScratch();
    std::exit(1);
}

// The environment added for the windowed programs.
std::vector<std::string> kEnv = {"QT_QPA_PLATFORM=offscreen"};

// Start-up time and peak memory of the application against the bare window,
// with the text floor beside them. The programs take turns so that drift in
// the machine's load hits all alike; one warm-up run each first.
void measureStartup(const Options &o, std::vector<Row> &rows)
{
    const std::array<std::vector<std::string>, 3> programs = {
        std::vector<std::string>{ZELVARIX_PROBE}, {BARE_WINDOW}, {TEXT_FLOOR}};
    std::array<std::vector<double>, 3> ms, kb;
    for (const auto &argv : programs)
        Measure::runToExit(argv, kEnv);
    for (int i = 0; i < o.runs; ++i) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const auto r = Measure::runToExit(programs[p], kEnv);
            if (r.exitCode != 0)
                fail(programs[p][0] + " failed (exit " + std::to_string(r.exitCode) + ")");
            ms[p].push_back(r.wallMs);
            kb[p].push_back(double(r.peakRssKb));
        }
    }
    const double ourMs = Measure::median(ms[0]), bareMs = Measure::median(ms[1]), floorMs = Measure::median(ms[2]);
    const double ourMib = Measure::median(kb[0]) / 1024, bareMib = Measure::median(kb[1]) / 1024,
                 floorMib = Measure::median(kb[2]) / 1024;
    const std::string n = std::to_string(o.runs);
    rows.push_back({"start-up to first event pass, median of " + n + " (ms)", fmt("%.1f", ourMs),
                    fmt("%.1f", bareMs) + " bare window", fmt("%.2f", ourMs / bareMs), "<= 1.30",
                    yesNo(ourMs / bareMs <= 1.3)});
    rows.push_back({"  floor: bare window + one text label (ms)", fmt("%.1f", floorMs),
                    fmt("%.1f", bareMs) + " bare window", fmt("%.2f", floorMs / bareMs), "-", "-"});
    rows.push_back({"  Zelvarix over that floor (ms)", fmt("%.1f", ourMs), fmt("%.1f", floorMs) + " floor",
                    fmt("%.2f", ourMs / floorMs), "-", "-"});
    rows.push_back({"peak RSS at start-up, median (MiB)", fmt("%.1f", ourMib), fmt("%.1f", bareMib) + " bare window",
                    fmt("%.2f", ourMib / bareMib), "<= 1.30", yesNo(ourMib / bareMib <= 1.3)});
    rows.push_back({"  floor: bare window + one text label (MiB)", fmt("%.1f", floorMib),
                    fmt("%.1f", bareMib) + " bare window", fmt("%.2f", floorMib / bareMib), "-", "-"});
    rows.push_back({"  Zelvarix over that floor (MiB)", fmt("%.1f", ourMib), fmt("%.1f", floorMib) + " floor",
                    fmt("%.2f", ourMib / floorMib), "-", "-"});
}

// The real application idle on its first page, beside the bare window.
void measureIdle(const Options &o, std::vector<Row> &rows)
{
    const auto idle = Measure::measureIdle({{ZELVARIX_EXE}, {BARE_WINDOW, "--stay"}}, kEnv, 5, o.idleSeconds);
    if (idle[0].rssEndKb <= 0 || idle[1].rssEndKb <= 0)
        fail("a program left during the idle measurement");
    const double ourCpu = idle[0].cpuPercentOfCore;
    const double refCpu = idle[1].cpuPercentOfCore;
    rows.push_back({"idle CPU over " + std::to_string(o.idleSeconds) + " s (% of one core)", fmt("%.4f", ourCpu),
                    fmt("%.4f", refCpu) + " bare window", refCpu > 0 ? fmt("%.1f", ourCpu / refCpu) : "-", "< 0.1",
                    yesNo(ourCpu < 0.1)});
    const long growth = idle[0].rssEndKb - idle[0].rssStartKb;
    const long peakGrowth = idle[0].rssMaxKb - idle[0].rssStartKb;
    rows.push_back({"idle RSS growth, end (peak) minus start (KiB)",
                    std::to_string(growth) + " (" + std::to_string(peakGrowth) + ")",
                    std::to_string(idle[1].rssEndKb - idle[1].rssStartKb) + " (" +
                        std::to_string(idle[1].rssMaxKb - idle[1].rssStartKb) + ") bare",
                    "-", "<= 0", yesNo(growth <= 0)});
}

// Parsing and readings per call; a regression guard without a target.
void measureMicro(std::vector<Row> &rows)
{
    const auto r = Measure::runToExit({ZELVARIX_MICRO}, {}, true);
    if (r.exitCode != 0)
        fail("zelvarix_micro failed");
    std::map<std::string, double> us;
    std::istringstream lines(r.output);
    std::string name;
    double value = 0;
    while (lines >> name >> value)
        us[name] = value;
    const std::pair<const char *, const char *> figures[] = {
        {"parse-linux", "site check parser, 10 000 Linux lines (us)"},
        {"parse-windows", "site check parser, 10 000 Windows lines (us)"},
        {"cpu", "CPU reading per call (us)"},
        {"memory", "memory reading per call (us)"},
        {"disks", "disks page volume listing per call (us)"},
    };
    for (const auto &[key, label] : figures) {
        if (!us.count(key))
            fail(std::string("zelvarix_micro did not report ") + key);
        rows.push_back({label, fmt("%.1f", us[key]), "-", "-", "-", "-"});
    }
}

struct Algorithm
{
    const char *name;
    int index; // in the hash page's list
    std::vector<std::vector<std::string>> references;
};

std::string firstWord(const std::string &text)
{
    std::istringstream in(text);
    std::string word;
    in >> word;
    return word;
}

// Writes `mib` MiB of random bytes to `path`, then reads them back once so
// that every timed run hashes from the page cache.
void writeRandomFile(const std::string &path, long mib)
{
    const int in = open("/dev/urandom", O_RDONLY);
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0)
        fail("cannot create " + path);
    std::vector<char> buf(1 << 20);
    for (long i = 0; i < mib; ++i) {
        size_t have = 0;
        while (have < buf.size()) {
            const ssize_t got = read(in, buf.data() + have, buf.size() - have);
            if (got <= 0)
                fail("cannot read /dev/urandom");
            have += size_t(got);
        }
        if (write(out, buf.data(), buf.size()) != ssize_t(buf.size()))
            fail("cannot write " + path + ": " + std::strerror(errno));
    }
    close(in);
    close(out);
    const int again = open(path.c_str(), O_RDONLY);
    while (read(again, buf.data(), buf.size()) > 0) {
    }
    close(again);
}

// Throughput of computeHash against every matching command-line tool, the
// fastest one taken. Each figure is size / (time on the file - time on an
// empty file), so that no program's start-up counts as hashing time.
void measureHash(const Options &o, std::vector<Row> &rows)
{
    std::string dirTemplate = o.scratch + "/zelvarix-bench-XXXXXX";
    if (!mkdtemp(dirTemplate.data()))
        fail("cannot create a scratch folder under " + o.scratch);
    const std::string dir = dirTemplate;
    const std::string big = dir + "/random.bin";
    const std::string empty = dir + "/empty.bin";
    std::snprintf(gBigFile, sizeof gBigFile, "%s", big.c_str());
    std::snprintf(gEmptyFile, sizeof gEmptyFile, "%s", empty.c_str());
    std::snprintf(gScratchDir, sizeof gScratchDir, "%s", dir.c_str());
    std::signal(SIGINT, removeScratchAndLeave);
    std::signal(SIGTERM, removeScratchAndLeave);
    writeRandomFile(big, o.hashMib);
    writeRandomFile(empty, 0);

    const auto sum = [](const char *tool) { return std::vector<std::string>{tool}; };
    const auto dgst = [](const char *alg) { return std::vector<std::string>{"openssl", "dgst", alg, "-r"}; };
    const std::vector<Algorithm> algorithms = {
        {"MD5", 0, {sum("md5sum"), dgst("-md5")}},
        {"SHA-1", 1, {sum("sha1sum"), dgst("-sha1")}},
        {"SHA-224", 2, {sum("sha224sum"), dgst("-sha224")}},
        {"SHA-256", 3, {sum("sha256sum"), dgst("-sha256")}},
        {"SHA-384", 4, {sum("sha384sum"), dgst("-sha384")}},
        {"SHA-512", 5, {sum("sha512sum"), dgst("-sha512")}},
        {"SHA3-256", 6, {dgst("-sha3-256")}},
        {"SHA3-512", 7, {dgst("-sha3-512")}},
    };
    const double mib = double(o.hashMib);

    for (const Algorithm &a : algorithms) {
        const auto ours = [&](const std::string &file) {
            return std::vector<std::string>{HASH_THROUGHPUT, file, std::to_string(a.index), "page"};
        };
        const auto withFile = [](std::vector<std::string> argv, const std::string &file) {
            argv.push_back(file);
            return argv;
        };
        // The digests must agree before their speeds mean anything.
        const std::string expected = firstWord(Measure::runToExit(ours(big), {}, true).output);
        for (const auto &ref : a.references) {
            const auto r = Measure::runToExit(withFile(ref, big), {}, true);
            if (r.exitCode != 0)
                fail(ref[0] + " " + (ref.size() > 2 ? ref[2] : "") + " failed (is it installed?)");
            if (firstWord(r.output) != expected || expected.empty())
                fail(std::string(a.name) + ": computeHash and " + ref[0] + " disagree");
        }

        std::vector<std::vector<double>> full(a.references.size() + 1), start(a.references.size() + 1);
        for (int i = 0; i < o.hashRuns; ++i) {
            for (size_t p = 0; p <= a.references.size(); ++p) {
                const auto argv = [&](const std::string &file) {
                    return p == 0 ? ours(file) : withFile(a.references[p - 1], file);
                };
                start[p].push_back(Measure::runToExit(argv(empty), {}).wallMs);
                full[p].push_back(Measure::runToExit(argv(big), {}).wallMs);
            }
        }
        std::vector<double> rate;
        for (size_t p = 0; p < full.size(); ++p)
            rate.push_back(mib / ((Measure::median(full[p]) - Measure::median(start[p])) / 1000));
        size_t best = 1;
        for (size_t p = 2; p < rate.size(); ++p)
            if (rate[p] > rate[best])
                best = p;
        const auto &ref = a.references[best - 1];
        const std::string refName = ref[0] == "openssl" ? "openssl dgst " + ref[2] : ref[0];
        const double ratio = rate[0] / rate[best];
        rows.push_back({std::string("hash ") + a.name + ", " + std::to_string(o.hashMib) + " MiB cached (MiB/s)",
                        fmt("%.0f", rate[0]), fmt("%.0f", rate[best]) + " " + refName, fmt("%.2f", ratio), ">= 0.95",
                        yesNo(ratio >= 0.95)});
    }
    removeScratch();
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || !value) {
            std::printf("usage: zelvarix_bench [--parts startup,idle,micro,hash] [--runs N] [--idle-seconds S]\n"
                        "                      [--hash-runs N] [--hash-mib M] [--scratch DIR]\n"
                        "                      [--fonts FONTCONFIG_FILE]\n");
            return arg == "--help" ? 0 : 2;
        }
        ++i;
        if (arg == "--parts")
            o.parts = value;
        else if (arg == "--runs")
            o.runs = std::max(1, std::atoi(value));
        else if (arg == "--idle-seconds")
            o.idleSeconds = std::max(1, std::atoi(value));
        else if (arg == "--hash-runs")
            o.hashRuns = std::max(1, std::atoi(value));
        else if (arg == "--hash-mib")
            o.hashMib = std::max(1L, std::atol(value));
        else if (arg == "--scratch")
            o.scratch = value;
        else if (arg == "--fonts")
            o.fonts = value;
        else
            fail("unknown option " + arg);
    }

    if (!o.fonts.empty()) {
        char *path = realpath(o.fonts.c_str(), nullptr);
        if (!path)
            fail("no such fontconfig file: " + o.fonts);
        kEnv.push_back(std::string("FONTCONFIG_FILE=") + path);
        std::printf("Fonts limited by %s\n", path);
        std::free(path);
    }

    std::vector<Row> rows;
    if (o.wants("startup"))
        measureStartup(o, rows);
    if (o.wants("idle"))
        measureIdle(o, rows);
    if (o.wants("micro"))
        measureMicro(rows);
    // Last: it fills the page cache with the test file.
    if (o.wants("hash"))
        measureHash(o, rows);
    printTable(rows);
    return 0;
}
