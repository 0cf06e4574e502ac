#pragma once

#include "OutputLines.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

// One hop of a trace as the program reported it.
struct TraceHop
{
    int number = 0;
    QString name;      // empty when the program printed only the address
    QString address;   // empty when no probe was answered or only a name was printed
    QStringList times; // one text per probe: "0.037 мс", "<1 мс" or "*"
    QString note;      // a router's refusal in Russian ("сеть недоступна"), else empty
    bool reached = false; // this hop is the traced host
    bool waiting = false; // its line is still being printed: more probes may follow

    // No probe of this hop was answered, and none is awaited.
    [[nodiscard]] bool timedOut() const;

    friend bool operator==(const TraceHop &a, const TraceHop &b)
    {
        return a.number == b.number && a.name == b.name && a.address == b.address
            && a.times == b.times && a.note == b.note && a.reached == b.reached
            && a.waiting == b.waiting;
    }
    friend bool operator!=(const TraceHop &a, const TraceHop &b) { return !(a == b); }
};

// What the hop's node column shows: its name, else its address, else
// "нет ответа" for a hop that timed out.
[[nodiscard]] QString traceHopNode(const TraceHop &hop);

// Why a trace never began, as the program said so.
struct TraceFailure
{
    enum class Kind {
        UnknownHost,  // the name has no address
        ResolverDown, // the name could not be asked about (no DNS server answered)
    };
    Kind kind = Kind::UnknownHost;
    QString host; // as the program printed it

    friend bool operator==(const TraceFailure &a, const TraceFailure &b)
    {
        return a.kind == b.kind && a.host == b.host;
    }
    friend bool operator!=(const TraceFailure &a, const TraceFailure &b) { return !(a == b); }
};

// The failure one line of output tells, if any: `tracert`'s own words in
// English or Russian, and the resolver's words that `traceroute` and
// `tracepath` print after the name, in the C or the Russian locale.
[[nodiscard]] std::optional<TraceFailure> traceFailureOf(QStringView line);

// In Russian: "Узел не найден: example.invalid".
[[nodiscard]] QString traceFailureText(const TraceFailure &failure);

// Reads the output of `tracert` (English or Russian), `traceroute` or
// `tracepath` as it arrives, in pieces cut anywhere, and keeps the hops of
// the finished lines in order of their numbers. `tracepath` prints a hop once
// per probe; a line with the number of a hop already read adds to that hop.
// However much is printed, it keeps at most 255 hops of ten probes each.
class TraceHopReader
{
public:
    void feed(QStringView text);
    // Reads an unfinished last line, as when the program has exited.
    void finish();

    [[nodiscard]] const QVector<TraceHop> &hops() const { return list; }
    // The hops with, after them, the one whose line is still being printed
    // (tracert prints each probe's time as it comes, and a silent hop takes
    // seconds to finish its line), marked as waiting.
    [[nodiscard]] QVector<TraceHop> hopsSoFar() const;
    // The traced host appeared as a hop.
    [[nodiscard]] bool reached() const;
    // What the program said before any hop when it could not trace at all.
    [[nodiscard]] const std::optional<TraceFailure> &failure() const { return why; }

private:
    void readLine(QStringView line);
    void readHeader(QStringView line);
    [[nodiscard]] std::optional<TraceHop> hopOf(QStringView line) const;
    void addHop(TraceHop hop);
    // Where the hop numbered `number` is, or would go.
    [[nodiscard]] QVector<TraceHop>::const_iterator placeOf(int number) const;

    OutputLines lines{1024}; // longer than any line a trace prints for one hop
    QString target;        // the traced address, from the first line
    QVector<TraceHop> list;
    std::optional<TraceFailure> why;
};
