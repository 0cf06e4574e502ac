// Measures Zelvarix against its references in one run and prints one table:
// figure, Zelvarix, reference, ratio, target, met.
//   zelvarix_bench [--help] [--parts startup,idle,micro,stall,hash,lists] [--runs N] [--idle-seconds S]
//                  [--hash-runs N] [--hash-mib M] [--scratch DIR] [--fonts FONTCONFIG_FILE]
//                  [--peers FILE] [--compare EXECUTABLE] [--stall-mib M] [--stall-hash-mib M]
//                  [--stall-runs N] [--stall-timeout S] [--list-runs N]
// With --fonts, the start-up and idle programs (application and references
// alike) see only the fonts that the given fontconfig file lets through.
#include "Measure.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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
    std::string parts = "startup,idle,micro,stall,hash,lists";
    int runs = 15;
    int idleSeconds = 60;
    int hashRuns = 3;
    long hashMib = 1024;
    long stallHashMib = 4096;
    std::string scratch = "/tmp";
    std::string fonts;
    std::string peers = PEERS_FILE;
    std::string compare; // another build of the application, timed beside this one
    int stallTimeoutS = 60;
    int stallMib = 50;
    int stallRuns = 3;
    int listRuns = 5;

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

// Columns as wide as their widest cell (counted in characters, not bytes).
void printTable(const std::vector<Row> &rows)
{
    const auto chars = [](const std::string &text) {
        size_t n = 0;
        for (unsigned char c : text)
            n += (c & 0xc0) != 0x80;
        return n;
    };
    std::vector<Row> all = {{"figure", "Zelvarix", "reference", "ratio", "target", "met"}};
    all.insert(all.end(), rows.begin(), rows.end());
    const auto cells = [](const Row &r) {
        return std::array<const std::string *, 6>{&r.figure, &r.ours, &r.reference, &r.ratio, &r.target, &r.met};
    };
    std::array<size_t, 6> width{};
    for (const Row &r : all)
        for (size_t i = 0; i < 6; ++i)
            width[i] = std::max(width[i], chars(*cells(r)[i]));
    const auto line = [&](const Row &r) {
        std::string out = "|";
        for (size_t i = 0; i < 6; ++i)
            out += " " + *cells(r)[i] + std::string(width[i] - chars(*cells(r)[i]), ' ') + " |";
        std::printf("%s\n", out.c_str());
    };
    line(all[0]);
    std::string rule = "|";
    for (size_t w : width)
        rule += std::string(w + 2, '-') + "|";
    std::printf("%s\n", rule.c_str());
    for (size_t i = 1; i < all.size(); ++i)
        line(all[i]);
    std::fflush(stdout);
}

// The hash part's scratch files, removed however the run ends.
char gBigFile[4096];
char gEmptyFile[4096];
char gScratchDir[4096];
// The list part's folder, of folders of files.
char gListDir[4096];

void removeTree(const std::string &path)
{
    if (DIR *dir = opendir(path.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                removeTree(path + "/" + name);
        }
        closedir(dir);
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

void removeScratch()
{
    if (gScratchDir[0]) {
        unlink(gBigFile);
        unlink(gEmptyFile);
        rmdir(gScratchDir);
    }
    if (gListDir[0]) {
        removeTree(gListDir);
        gListDir[0] = '\0';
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

// A program found on the search path, or "" when it is not installed.
std::string onPath(const std::string &program)
{
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : "";
    const char *path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

std::string baseName(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

struct Program
{
    std::string label;
    std::vector<std::string> argv;
};

// The peer programs of the start-up table: "label = command [arguments]" a
// line, '#' starting a comment. Those not installed are left out.
std::vector<Program> installedPeers(const std::string &file)
{
    std::vector<Program> peers;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.find('=') == std::string::npos)
            continue;
        const auto eq = line.find('=');
        std::string label = line.substr(0, eq);
        label.erase(label.find_last_not_of(" \t") + 1);
        std::istringstream words(line.substr(eq + 1));
        std::vector<std::string> argv;
        for (std::string w; words >> w;)
            argv.push_back(w);
        if (!argv.empty() && !onPath(argv[0]).empty())
            peers.push_back({label, argv});
    }
    return peers;
}

// Start-up time and peak memory until the first window is mapped on a private
// X server, for the application, the text floor, the bare window and the
// installed peers. The programs take turns so that drift in the machine's
// load hits all alike; one warm-up run each first.
void measureStartup(const Options &o, std::vector<Row> &rows)
{
    Measure::XServer x;
    if (!x.ok())
        fail("cannot start Xvfb");
    std::vector<Program> programs = {
        {"Zelvarix", {ZELVARIX_EXE}}, {"floor", {TEXT_FLOOR, "--stay"}}, {"bare", {BARE_WINDOW, "--stay"}}};
    for (const Program &peer : installedPeers(o.peers))
        programs.push_back(peer);
    if (!o.compare.empty())
        programs.push_back({"the build compared", {o.compare}});
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb", "NO_AT_BRIDGE=1"};
    std::vector<std::string> fullEnv = env;
    fullEnv.insert(fullEnv.end(), kEnv.begin() + 1, kEnv.end()); // the fonts, when limited
    std::vector<std::vector<double>> ms(programs.size()), kb(programs.size());
    for (const Program &p : programs)
        x.runToFirstMap(p.argv, fullEnv);
    for (int i = 0; i < o.runs; ++i) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const auto r = x.runToFirstMap(programs[p].argv, fullEnv);
            if (r.exitCode != 0)
                fail(programs[p].argv[0] + " mapped no window");
            ms[p].push_back(r.wallMs);
            kb[p].push_back(double(r.peakRssKb));
        }
    }
    std::vector<double> medMs, medMib;
    for (size_t p = 0; p < programs.size(); ++p) {
        medMs.push_back(Measure::median(ms[p]));
        medMib.push_back(Measure::median(kb[p]) / 1024);
    }
    const std::string n = std::to_string(o.runs);
    rows.push_back({"start-up to first mapped window, median of " + n + " (ms)", fmt("%.1f", medMs[0]),
                    fmt("%.1f", medMs[1]) + " text floor", fmt("%.2f", medMs[0] / medMs[1]), "<= 1.30",
                    yesNo(medMs[0] / medMs[1] <= 1.3)});
    rows.push_back({"  same against the bare window (ms)", fmt("%.1f", medMs[0]), fmt("%.1f", medMs[2]) + " bare window",
                    fmt("%.2f", medMs[0] / medMs[2]), "-", "-"});
    rows.push_back({"peak RSS until then, median (MiB)", fmt("%.1f", medMib[0]), fmt("%.1f", medMib[1]) + " text floor",
                    fmt("%.2f", medMib[0] / medMib[1]), "<= 1.20", yesNo(medMib[0] / medMib[1] <= 1.2)});
    rows.push_back({"  same against the bare window (MiB)", fmt("%.1f", medMib[0]),
                    fmt("%.1f", medMib[2]) + " bare window", fmt("%.2f", medMib[0] / medMib[2]), "-", "-"});
    for (size_t p = 3; p < programs.size(); ++p) {
        rows.push_back({"start-up against " + programs[p].label + " (ms)", fmt("%.1f", medMs[0]),
                        fmt("%.1f", medMs[p]) + " " + baseName(programs[p].argv[0]), fmt("%.2f", medMs[0] / medMs[p]), "<= 1.00",
                        yesNo(medMs[0] <= medMs[p])});
        rows.push_back({"  peak RSS against " + programs[p].label + " (MiB)", fmt("%.1f", medMib[0]),
                        fmt("%.1f", medMib[p]) + " " + baseName(programs[p].argv[0]), fmt("%.2f", medMib[0] / medMib[p]),
                        "<= 1.00", yesNo(medMib[0] <= medMib[p])});
    }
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

// Writes `bytes` random bytes to `path` in pieces of `piece`, then reads
// them back once so that every timed run hashes from the page cache.
void writeRandomBytes(const std::string &path, long pieces, size_t piece)
{
    const int in = open("/dev/urandom", O_RDONLY);
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0)
        fail("cannot create " + path);
    std::vector<char> buf(piece);
    for (long i = 0; i < pieces; ++i) {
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

void writeRandomFile(const std::string &path, long mib)
{
    writeRandomBytes(path, mib, size_t(1) << 20);
}

std::vector<std::string> words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

void measureEveryDigest(const Options &o, const std::vector<Algorithm> &algorithms, const std::string &big,
                        const std::string &empty, std::vector<Row> &rows);

// Throughput of the hash page's job against every matching command-line tool, the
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
                fail(std::string(a.name) + ": the page's job and " + ref[0] + " disagree");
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
                        fmt("%.0f", rate[0]), fmt("%.0f", rate[best]) + " " + refName, fmt("%.2f", ratio), ">= 1.00",
                        yesNo(ratio >= 1.0)});
    }
    measureEveryDigest(o, algorithms, big, empty, rows);
    removeScratch();
}

// Every digest of one file at once ("Все алгоритмы": one read, the digests
// on as many threads as help) against `openssl dgst` run once per algorithm,
// one after another, on the same cached file; each less its time on an empty
// file. The digests must agree first.
void measureEveryDigest(const Options &o, const std::vector<Algorithm> &algorithms, const std::string &big,
                        const std::string &empty, std::vector<Row> &rows)
{
    std::string script = "for a in";
    for (const Algorithm &a : algorithms) {
        const auto &ref = a.references.back(); // openssl dgst -<name> -r
        script += " " + ref[2];
    }
    script += "; do openssl dgst \"$a\" -r \"$0\" || exit 1; done";
    const auto reference = [&](const std::string &file) {
        return std::vector<std::string>{"/bin/sh", "-c", script, file};
    };
    const auto ours = [](const std::string &file) {
        return std::vector<std::string>{HASH_THROUGHPUT, file, "0", "all"};
    };

    const auto mine = Measure::runToExit(ours(big), {}, true);
    const auto theirs = Measure::runToExit(reference(big), {}, true);
    if (mine.exitCode != 0 || theirs.exitCode != 0)
        fail("every digest at once: a first run failed");
    const std::vector<std::string> got = words(mine.output), want = words(theirs.output);
    for (size_t i = 0; i < algorithms.size(); ++i)
        if (got.size() <= i || want.size() <= 2 * i || got[i] != want[2 * i])
            fail(std::string("every digest at once: ") + algorithms[i].name + " disagrees with openssl dgst");

    std::vector<double> full[2], start[2];
    for (int i = 0; i < o.hashRuns; ++i) {
        for (int p = 0; p < 2; ++p) {
            const auto argv = [&](const std::string &file) { return p == 0 ? ours(file) : reference(file); };
            start[p].push_back(Measure::runToExit(argv(empty), {}).wallMs);
            full[p].push_back(Measure::runToExit(argv(big), {}).wallMs);
        }
    }
    double ms[2];
    for (int p = 0; p < 2; ++p)
        ms[p] = std::max(0.1, Measure::median(full[p]) - Measure::median(start[p]));
    const double ratio = ms[1] / ms[0];
    rows.push_back({"every digest at once (8), " + std::to_string(o.hashMib) + " MiB cached (ms)", fmt("%.0f", ms[0]),
                    fmt("%.0f", ms[1]) + " openssl dgst x 8 in turn", fmt("%.2f", ratio), ">= 1.80",
                    yesNo(ratio >= 1.8)});
}

// A checksum file written for a folder by the hash page's job (sums_write,
// its own rule for readers) against `sha256sum` over the same files writing
// its lines; each less its time on a folder of one empty file. The written
// file must list what openssl listed first.
void measureSumsWrite(const Options &o, const std::string &dir, const std::string &emptyDir, long processors,
                      std::vector<Row> &rows)
{
    const auto ours = [](const std::string &folder) {
        return std::vector<std::string>{SUMS_WRITE, folder, folder + "/ZSUMS"};
    };
    const auto reference = [](const std::string &folder) {
        return std::vector<std::string>{"/bin/sh", "-c", "cd \"$0\" && exec sha256sum -- *.bin > \"$0/REFSUMS\"",
                                        folder};
    };
    if (Measure::runToExit(ours(dir), {}).exitCode != 0)
        fail("sums file: the page's job failed");
    const auto slurp = [](const std::string &path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Ours also lists SHA256SUMS, the folder's own list, last by name.
    std::string written = slurp(dir + "/ZSUMS");
    const size_t own = written.rfind("  SHA256SUMS\n");
    if (own != std::string::npos)
        written.erase(written.rfind('\n', own) + 1);
    if (written != slurp(dir + "/SHA256SUMS"))
        fail("sums file: the page's job and openssl dgst disagree");

    std::vector<double> full[2], start[2];
    for (int i = 0; i < o.listRuns; ++i) {
        for (int p = 0; p < 2; ++p) {
            const auto argv = [&](const std::string &folder) { return p == 0 ? ours(folder) : reference(folder); };
            start[p].push_back(Measure::runToExit(argv(emptyDir), {}).wallMs);
            const auto r = Measure::runToExit(argv(dir), {});
            if (r.exitCode != 0)
                fail("sums file: a timed run failed");
            full[p].push_back(r.wallMs);
        }
    }
    double ms[2];
    for (int p = 0; p < 2; ++p)
        ms[p] = std::max(0.1, Measure::median(full[p]) - Measure::median(start[p]));
    const double ratio = ms[1] / ms[0];
    rows.push_back({"sums file written, 2000 x 64 KiB cached, " + std::to_string(processors) + " readers (ms)",
                    fmt("%.0f", ms[0]), fmt("%.0f", ms[1]) + " sha256sum", fmt("%.2f", ratio), ">= 1.80",
                    yesNo(ratio >= 1.8)});
}

// A list of sums checked by the hash page's job (list_check) against
// `sha256sum -c` of the same list and `openssl dgst -sha256` over the same
// files in one run, one after another. Each time is the median of the runs
// less the same program's median on a list of one empty file, so that no
// program's start-up counts. The job runs once with a reader per processor
// and once with one reader.
void measureLists(const Options &o, std::vector<Row> &rows)
{
    std::string dirTemplate = o.scratch + "/zelvarix-lists-XXXXXX";
    if (!mkdtemp(dirTemplate.data()))
        fail("cannot create a scratch folder under " + o.scratch);
    const std::string top = dirTemplate;
    std::snprintf(gListDir, sizeof gListDir, "%s", top.c_str());
    std::signal(SIGINT, removeScratchAndLeave);
    std::signal(SIGTERM, removeScratchAndLeave);
    const long processors = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));

    struct Set
    {
        const char *label;
        int files;
        size_t bytes;
        double openssl; // target against openssl with every reader
    };
    const Set sets[] = {{"200 x 8 MiB", 200, size_t(8) << 20, 1.8}, {"2000 x 64 KiB", 2000, size_t(64) << 10, 1.5}};

    // A folder of files and its SHA256SUMS written from openssl's digests.
    const auto makeSet = [&](const std::string &dir, int files, size_t bytes, long pieces) {
        if (mkdir(dir.c_str(), 0700) != 0)
            fail("cannot create " + dir);
        std::vector<std::string> argv = {"openssl", "dgst", "-sha256", "-r"};
        for (int i = 0; i < files; ++i) {
            const std::string path = dir + "/" + fmt("%05.0f", i) + ".bin";
            writeRandomBytes(path, pieces, bytes / size_t(std::max(1L, pieces)));
            argv.push_back(path);
        }
        const auto r = Measure::runToExit(argv, {}, true);
        if (r.exitCode != 0)
            fail("openssl dgst failed (is it installed?)");
        std::istringstream lines(r.output);
        std::ofstream sums(dir + "/SHA256SUMS");
        std::string hex, path;
        int listed = 0;
        while (lines >> hex >> path) {
            sums << hex << "  " << baseName(path.substr(path[0] == '*' ? 1 : 0)) << "\n";
            ++listed;
        }
        if (listed != files || !sums.flush())
            fail("cannot write the list of sums in " + dir);
        // Written back now, so that no run pays for the disk writes of the new files.
        sync();
        return argv;
    };
    const auto sha256sumCheck = [](const std::string &dir) {
        return std::vector<std::string>{"/bin/sh", "-c", "cd \"$0\" && exec sha256sum -c --quiet SHA256SUMS", dir};
    };
    const auto ours = [](const std::string &dir, long readers) {
        return std::vector<std::string>{LIST_CHECK, dir + "/SHA256SUMS", std::to_string(readers)};
    };

    const std::string emptyDir = top + "/empty";
    const std::vector<std::string> emptyOpenssl = makeSet(emptyDir, 1, 0, 0);
    for (const Set &set : sets) {
        const std::string dir = top + "/" + std::to_string(set.files);
        const std::vector<std::string> openssl = makeSet(dir, set.files, set.bytes, 1);

        // The digests first: sha256sum and the job must both agree with openssl's list.
        if (Measure::runToExit(sha256sumCheck(dir), {}).exitCode != 0)
            fail(std::string(set.label) + ": sha256sum -c disagrees with openssl dgst");
        for (long readers : {processors, 1L}) {
            const auto r = Measure::runToExit(ours(dir, readers), {}, true);
            if (r.exitCode != 0)
                fail(std::string(set.label) + ": the list check disagrees with openssl dgst: " + r.output);
        }

        // Programs take turns within each run: every reader count, then the references.
        const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> programs = {
            {ours(dir, processors), ours(emptyDir, processors)},
            {ours(dir, 1), ours(emptyDir, 1)},
            {openssl, emptyOpenssl},
            {sha256sumCheck(dir), sha256sumCheck(emptyDir)},
        };
        // Besides the times: how many processors the program kept busy, and
        // how many everything else on the machine did (or the host took).
        std::vector<std::vector<double>> full(programs.size()), start(programs.size());
        std::vector<std::vector<double>> ownCores(programs.size()), otherCores(programs.size()),
            stolenCores(programs.size());
        for (int i = 0; i < o.listRuns; ++i) {
            for (size_t p = 0; p < programs.size(); ++p) {
                start[p].push_back(Measure::runToExit(programs[p].second, {}).wallMs);
                const Measure::MachineTimes before = Measure::machineTimes();
                const auto r = Measure::runToExit(programs[p].first, {});
                const Measure::MachineTimes after = Measure::machineTimes();
                if (r.exitCode != 0)
                    fail(std::string(set.label) + ": a timed run failed");
                full[p].push_back(r.wallMs);
                ownCores[p].push_back(r.cpuMs / r.wallMs);
                otherCores[p].push_back(std::max(0.0, after.busyMs - before.busyMs - r.cpuMs) / r.wallMs);
                stolenCores[p].push_back((after.stealMs - before.stealMs) / r.wallMs);
            }
        }
        std::vector<double> ms;
        for (size_t p = 0; p < programs.size(); ++p)
            ms.push_back(std::max(0.1, Measure::median(full[p]) - Measure::median(start[p])));
        const std::string many = std::to_string(processors) + (processors == 1 ? " reader" : " readers");
        const auto row = [&](const std::string &figure, double oursMs, double refMs, const std::string &ref,
                             double target) {
            const double ratio = refMs / oursMs;
            rows.push_back({figure, fmt("%.0f", oursMs), fmt("%.0f", refMs) + " " + ref, fmt("%.2f", ratio),
                            fmt(">= %.2f", target), yesNo(ratio >= target)});
        };
        const std::string what = std::string("list of sums, ") + set.label + " cached, ";
        row(what + many + " (ms)", ms[0], ms[2], "openssl dgst -sha256", set.openssl);
        rows.push_back({"  processors busy meanwhile, median (cores)", fmt("%.2f", Measure::median(ownCores[0])),
                        "others " + fmt("%.2f", Measure::median(otherCores[0])) + ", stolen "
                            + fmt("%.2f", Measure::median(stolenCores[0])) + "; openssl "
                            + fmt("%.2f", Measure::median(ownCores[2])) + ", others "
                            + fmt("%.2f", Measure::median(otherCores[2])),
                        "-", "-", "-"});
        row("  same against sha256sum -c (ms)", ms[0], ms[3], "sha256sum -c", 4.0);
        row(what + "1 reader (ms)", ms[1], ms[2], "openssl dgst -sha256", 0.95);
        if (set.files == 2000)
            measureSumsWrite(o, dir, emptyDir, processors, rows);
        removeTree(dir);
    }
    removeScratch();
}

// Prints ping-like output for the command pages, as the "mode" file beside it
// says: 10 MiB of reply lines, 10 MiB without a newline, or one site check.
const char *kFakePing = R"sh(#!/bin/sh
case "$(cat "$(dirname "$0")/mode")" in
ping-lines) yes '64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms' | head -c 10485760 ;;
ping-flat) head -c 10485760 /dev/zero | tr '\0' 'x' ;;
*) echo 'PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.'
   for i in 1 2 3 4 5 6 7 8 9 10; do echo "64 bytes from 127.0.0.1: icmp_seq=$i ttl=64 time=0.04$i ms"; done
   echo
   echo '--- 127.0.0.1 ping statistics ---'
   echo '10 packets transmitted, 10 received, 0% packet loss, time 9000ms'
   echo 'rtt min/avg/max/mdev = 0.041/0.045/0.050/0.003 ms' ;;
esac
)sh";

double field(const std::string &output, const std::string &key)
{
    const auto at = output.find(key + " ");
    return at == std::string::npos ? -1 : std::atof(output.c_str() + at + key.size() + 1);
}

// The word that follows key on its own line, or "" when there is none.
std::string textField(const std::string &output, const std::string &key)
{
    const auto at = output.find(key + " ");
    if (at == std::string::npos)
        return {};
    const auto from = at + key.size() + 1;
    return output.substr(from, output.find_first_of(" \n", from) - from);
}

// The longest event-loop stall of the window while each operation runs on its
// page and the pages are switched every 100 ms (bench/stall), beside the same
// for a window with nothing to do and a thread that only sleeps (what the
// machine itself costs), and the longest single piece of the window's work.
void measureStalls(const Options &o, std::vector<Row> &rows)
{
    std::string dirTemplate = o.scratch + "/zelvarix-stall-XXXXXX";
    if (!mkdtemp(dirTemplate.data()))
        fail("cannot create a scratch folder under " + o.scratch);
    const std::string dir = dirTemplate;
    const std::string big = dir + "/random.bin", mid = dir + "/base64.bin", encoded = dir + "/base64.b64",
                      decoded = dir + "/base64.out", ping = dir + "/ping";
    std::snprintf(gBigFile, sizeof gBigFile, "%s", big.c_str());
    std::snprintf(gScratchDir, sizeof gScratchDir, "%s", dir.c_str());
    std::signal(SIGINT, removeScratchAndLeave);
    std::signal(SIGTERM, removeScratchAndLeave);
    writeRandomFile(big, o.stallHashMib);
    writeRandomFile(mid, o.stallMib);
    {
        std::ofstream script(ping);
        script << kFakePing;
    }
    chmod(ping.c_str(), 0755);

    struct Op
    {
        std::string label;
        std::vector<std::string> args;
        bool needsDns = false;
    };
    const std::string mib = std::to_string(o.stallMib);
    const char *algorithms[] = {"MD5", "SHA-1", "SHA-224", "SHA-256", "SHA-384", "SHA-512", "SHA3-256", "SHA3-512"};
    std::vector<Op> ops = {{"nothing to do, 20 s", {"--op", "idle-20"}},
                           {"showing each page the first time", {"--op", "first-show"}}};
    for (int a = 0; a < 8; ++a)
        ops.push_back({std::string("hash ") + algorithms[a] + ", " + std::to_string(o.stallHashMib) + " MiB file",
                       {"--op", "hash-" + std::to_string(a), "--file", big}});
    ops.push_back({"Base64 file encode, " + mib + " MiB", {"--op", "base64-file-encode", "--file", mid, "--out", encoded}});
    ops.push_back({"Base64 file decode, " + mib + " MiB", {"--op", "base64-file-decode", "--file", encoded, "--out", decoded}});
    ops.push_back({"Base64 text: paste " + mib + " MB", {"--op", "base64-text-paste", "--text-mib", mib}});
    ops.push_back({"Base64 text: encode " + mib + " MB", {"--op", "base64-text-encode", "--text-mib", mib}});
    ops.push_back({"Base64 text: decode " + mib + " MB", {"--op", "base64-text-decode", "--text-mib", mib}});
    ops.push_back({"ping page, 10 MiB output in lines", {"--op", "ping-lines"}});
    ops.push_back({"ping page, 10 MiB output, no newline", {"--op", "ping-flat"}});
    ops.push_back({"site check", {"--op", "site-check"}});
    ops.push_back({"DNS query to a loopback server", {"--op", "dns"}, true});
    ops.push_back({"port check, black-holed loopback port", {"--op", "port"}});
    ops.push_back({"port list, 1024 loopback ports", {"--op", "port-list"}});
    ops.push_back({"trace page, 5100 hops printed at once", {"--op", "trace-hops"}});

    const bool canDns = geteuid() == 0 && !onPath("unshare").empty();
    double mostWork = 0;
    std::string mostWorkWhere = "-";
    bool stopsTakenOut = true;
    for (const Op &op : ops) {
        std::vector<std::string> argv = {ZELVARIX_STALL};
        if (op.needsDns) {
            if (!canDns) {
                rows.push_back({"longest stall: " + op.label + " (ms)", "not run", "needs root for a private network",
                                "-", "<= 50", "-"});
                continue;
            }
            argv = {TEST_DNS_SCRIPT, TEST_DNS_ZONE, ZELVARIX_STALL};
        }
        argv.insert(argv.end(), op.args.begin(), op.args.end());
        argv.insert(argv.end(), {"--fake-ping", dir});
        // The median of a few runs; one that does not finish is not repeated.
        std::vector<double> stalls, busys, waits, machine, tooks, works;
        bool timedOut = false;
        for (int run = 0; run < o.stallRuns && !timedOut; ++run) {
            const auto r = Measure::runToExit(argv, kEnv, true, o.stallTimeoutS * 1000);
            timedOut = r.timedOut;
            const double stall = field(r.output, "longest-stall-ms");
            if (!timedOut && (r.exitCode != 0 || stall < 0))
                fail("zelvarix_stall failed on " + op.label);
            stalls.push_back(stall);
            busys.push_back(field(r.output, "longest-stall-cpu-ms"));
            waits.push_back(field(r.output, "longest-stall-wait-ms"));
            machine.push_back(field(r.output, "machine-longest-gap-ms"));
            tooks.push_back(field(r.output, "operation-ms"));
            works.push_back(field(r.output, "longest-work-ms"));
            stopsTakenOut = stopsTakenOut && (timedOut || textField(r.output, "machine-beat-realtime") == "yes");
            if (!timedOut && works.back() > mostWork) {
                mostWork = works.back();
                mostWorkWhere = op.label + ", in " + textField(r.output, "longest-work-in");
            }
        }
        const std::string label = "longest stall: " + op.label + " (ms)";
        if (timedOut) {
            rows.push_back({label, "> " + std::to_string(o.stallTimeoutS * 1000), "unfinished after " +
                                std::to_string(o.stallTimeoutS) + " s", "-", "<= 50", "no"});
        } else {
            const double stall = Measure::median(stalls);
            const bool reference = op.args[1].rfind("idle-", 0) == 0;
            rows.push_back({label, fmt("%.1f", stall),
                            fmt("%.1f", Measure::median(machine)) + " machine; " + fmt("%.1f", Measure::median(busys)) +
                                " busy, " + fmt("%.1f", Measure::median(waits)) + " waiting; work " +
                                fmt("%.1f", Measure::median(works)) + "; op " + fmt("%.0f", Measure::median(tooks)) + " ms",
                            reference ? "-" : fmt("%.2f", stall / 50), reference ? "-" : "<= 50",
                            reference ? "-" : yesNo(stall <= 50)});
        }
        std::fprintf(stderr, "%s: %s\n", label.c_str(), rows.back().ours.c_str());
        if (op.args[1] == "base64-file-decode") {
            unlink(encoded.c_str());
            unlink(decoded.c_str());
        }
    }
    rows.push_back({"longest single piece of the window's work, any run above (ms)", fmt("%.1f", mostWork),
                    mostWorkWhere + (stopsTakenOut ? "" : " (machine's stops left in: no real-time priority)"),
                    fmt("%.2f", mostWork / 50), "<= 50", yesNo(mostWork <= 50)});
    unlink(mid.c_str());
    unlink((dir + "/mode").c_str());
    unlink(ping.c_str());
    removeScratch();
}

} // namespace

namespace {

// The options, read the way every benchmark program reads its own.
Options readOptions(const QCoreApplication &app)
{
    const Options defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures Zelvarix against its references and prints the table."));
    parser.addHelpOption();
    struct Option
    {
        const char *name;
        const char *value;
        const char *what;
        std::string initial;
    };
    const std::vector<Option> table = {
        {"parts", "LIST", "parts to run, comma-separated", defaults.parts},
        {"runs", "N", "start-up runs", std::to_string(defaults.runs)},
        {"idle-seconds", "S", "seconds of idle readings", std::to_string(defaults.idleSeconds)},
        {"hash-runs", "N", "runs of each hash row", std::to_string(defaults.hashRuns)},
        {"hash-mib", "M", "size of the hashed file", std::to_string(defaults.hashMib)},
        {"scratch", "DIR", "folder for the scratch files", defaults.scratch},
        {"fonts", "FILE", "fontconfig file limiting the fonts", defaults.fonts},
        {"peers", "FILE", "the peer programs to start beside Zelvarix", defaults.peers},
        {"compare", "EXECUTABLE", "another build of Zelvarix, timed beside this one", defaults.compare},
        {"stall-mib", "M", "size of the Base64 stall text", std::to_string(defaults.stallMib)},
        {"stall-hash-mib", "M", "size of the file hashed in the stall rows", std::to_string(defaults.stallHashMib)},
        {"stall-runs", "N", "runs of each stall row", std::to_string(defaults.stallRuns)},
        {"stall-timeout", "S", "seconds a stall operation may take", std::to_string(defaults.stallTimeoutS)},
        {"list-runs", "N", "runs of each list-of-sums row", std::to_string(defaults.listRuns)},
    };
    for (const Option &option : table)
        parser.addOption({QString::fromLatin1(option.name), QString::fromLatin1(option.what),
                          QString::fromLatin1(option.value), QString::fromStdString(option.initial)});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        fail("unexpected argument " + parser.positionalArguments().first().toStdString());

    const auto text = [&parser](const char *name) { return parser.value(QString::fromLatin1(name)).toStdString(); };
    const auto number = [&parser](const char *name) {
        bool ok = false;
        const long value = parser.value(QString::fromLatin1(name)).toLong(&ok);
        if (!ok)
            fail(std::string("--") + name + " takes a number");
        return std::max(1L, value);
    };
    Options o;
    o.parts = text("parts");
    o.runs = int(number("runs"));
    o.idleSeconds = int(number("idle-seconds"));
    o.hashRuns = int(number("hash-runs"));
    o.hashMib = number("hash-mib");
    o.scratch = text("scratch");
    o.fonts = text("fonts");
    o.peers = text("peers");
    o.compare = text("compare");
    o.stallMib = int(number("stall-mib"));
    o.stallHashMib = number("stall-hash-mib");
    o.stallRuns = int(number("stall-runs"));
    o.stallTimeoutS = int(number("stall-timeout"));
    o.listRuns = int(number("list-runs"));
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    const Options o = readOptions(app);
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
    if (o.wants("stall"))
        measureStalls(o, rows);
    // Last: it fills the page cache with the test file.
    if (o.wants("hash"))
        measureHash(o, rows);
    if (o.wants("lists"))
        measureLists(o, rows);
    printTable(rows);
    return 0;
}
