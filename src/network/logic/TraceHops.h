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

// Reads the output of `tracert` (English or Russian), `traceroute` or
// `tracepath` as it arrives, in pieces cut anywhere, and keeps the hops of
// the finished lines in order. `tracepath` prints a hop once per probe; those
// lines add to the same hop.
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

private:
    void readLine(QStringView line);
    void readHeader(QStringView line);
    [[nodiscard]] std::optional<TraceHop> hopOf(QStringView line) const;
    void addHop(TraceHop hop);

    OutputLines lines{1024}; // longer than any line a trace prints for one hop
    QString target;        // the traced address, from the first line
    QVector<TraceHop> list;
};
