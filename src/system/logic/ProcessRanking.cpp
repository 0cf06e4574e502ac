#include "ProcessRanking.h"

#include "ByteSize.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace ProcessRanking {

namespace {

// A process and the figure it is ranked by.
struct Ranked
{
    const platform::ProcessSample *process = nullptr;
    std::uint64_t amount = 0;
};

// The `count` largest amounts, ties by pid, so that equal figures keep one
// order from reading to reading whatever order the system lists them in.
std::vector<Ranked> largest(std::vector<Ranked> all, int count)
{
    const auto before = [](const Ranked &a, const Ranked &b) {
        return a.amount != b.amount ? a.amount > b.amount : a.process->pid < b.process->pid;
    };
    const auto keep = static_cast<std::size_t>(std::max(count, 0));
    if (all.size() > keep) {
        std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(), before);
        all.resize(keep);
    } else {
        std::sort(all.begin(), all.end(), before);
    }
    return all;
}

bool sameProcess(const platform::ProcessSample &a, const platform::ProcessSample &b)
{
    return a.pid == b.pid && a.startTime == b.startTime && (a.startTime != 0 || a.name == b.name);
}

} // namespace

QString measuringNote()
{
    return QStringLiteral("Измерение…");
}

QString unavailableNote()
{
    return QStringLiteral("Список процессов недоступен");
}

QString idleNote()
{
    return QStringLiteral("Процессы не занимали процессор");
}

Ranking byCpu(const platform::ProcessSnapshot &previous, const platform::ProcessSnapshot &current,
              int processors, int count)
{
    if (previous.takenAt == 0 || current.takenAt <= previous.takenAt)
        return {{}, measuringNote()};
    if (current.processes.empty())
        return {{}, unavailableNote()};

    QHash<quint32, const platform::ProcessSample *> before;
    before.reserve(static_cast<qsizetype>(previous.processes.size()));
    for (const platform::ProcessSample &p : previous.processes)
        before.insert(p.pid, &p);
    std::vector<Ranked> used;
    for (const platform::ProcessSample &p : current.processes) {
        const platform::ProcessSample *then = before.value(p.pid);
        if (then && sameProcess(*then, p) && p.cpuTime > then->cpuTime)
            used.push_back({&p, p.cpuTime - then->cpuTime});
    }
    if (used.empty())
        return {{}, idleNote()};

    // Both times are in 100-nanosecond units.
    const double capacity = static_cast<double>(current.takenAt - previous.takenAt) * std::max(processors, 1);
    Ranking ranking;
    for (const Ranked &r : largest(std::move(used), count)) {
        const double percent = std::min(static_cast<double>(r.amount) * 100.0 / capacity, 100.0);
        ranking.rows.append({r.process->pid, displayName(r.process->name, r.process->pid), share(percent)});
    }
    return ranking;
}

Ranking byMemory(const platform::ProcessSnapshot &current, int count)
{
    std::vector<Ranked> holding;
    for (const platform::ProcessSample &p : current.processes) {
        if (p.residentBytes > 0)
            holding.push_back({&p, p.residentBytes});
    }
    if (holding.empty())
        return {{}, current.takenAt == 0 ? measuringNote() : unavailableNote()};
    Ranking ranking;
    for (const Ranked &r : largest(std::move(holding), count)) {
        const auto bytes = static_cast<qint64>(std::min<std::uint64_t>(r.amount, std::numeric_limits<qint64>::max()));
        ranking.rows.append({r.process->pid, displayName(r.process->name, r.process->pid), ByteSize::text(bytes)});
    }
    return ranking;
}

QString displayName(const std::string &name, quint32 pid)
{
    if (name.empty())
        return QStringLiteral("PID %1").arg(pid);
    QString shown = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return shown;
}

QString share(double percent)
{
    if (percent > 0.0 && percent < 0.05)
        return QStringLiteral("<0.1%");
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

} // namespace ProcessRanking
