#pragma once

#include "OutputLines.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Running figures of one `ping` run, from its reply lines so far.
struct PingStatistics
{
    int sent = 0;
    int received = 0;
    int loss = 0;          // lost share of `sent` in whole percent, cut down
    double minimum = -1.0; // milliseconds; negative before the first reply
    double average = -1.0;
    double maximum = -1.0;
    // Mean absolute difference between the times of successive replies (a
    // lost request between two replies is skipped over); negative before the
    // second reply.
    double jitter = -1.0;
    // One entry per request in the order sent; empty for a request that got no reply.
    std::vector<std::optional<double>> latencies;

    friend bool operator==(const PingStatistics &a, const PingStatistics &b)
    {
        return a.sent == b.sent && a.received == b.received && a.loss == b.loss
            && a.minimum == b.minimum && a.average == b.average && a.maximum == b.maximum
            && a.jitter == b.jitter && a.latencies == b.latencies;
    }
    friend bool operator!=(const PingStatistics &a, const PingStatistics &b) { return !(a == b); }
};

// Reads `ping` output as it arrives, in pieces cut anywhere: Linux reply lines
// by their icmp_seq (a request missing between two that reported, or after
// the last one by the closing summary, or reported by `ping -O` as "no answer
// yet", was lost; a late reply still counts), Windows lines in English or
// Russian one per request ("<1ms" counts as 0 ms, as Windows' own summary
// does). At most 65535 requests are read on either system; a line with a
// time no round trip can take (not finite, negative, over an hour) is not
// a reply and is passed over.
class PingStatisticsReader
{
public:
    void feed(QStringView text);
    // Reads an unfinished last line, as when the program has exited.
    void finish();
    [[nodiscard]] PingStatistics statistics() const;

private:
    void readLine(QStringView line);
    void answer(int sequence, std::optional<double> time);
    // Request `sequence` has been sent: it and those before it are counted.
    void reach(int sequence);
    void addWindowsRequest(std::optional<double> time);

    OutputLines lines{512}; // longer than any line `ping` prints for one request
    std::vector<std::optional<double>> requests;
    std::vector<bool> answered; // a Linux request's line has been read (duplicates are not counted twice)
    int transmitted = 0;        // from Linux's closing summary
};

// One line in Russian, e.g. "Отправлено: 10, получено: 9, потери: 10 % ·
// мин/сред/макс: 0.03/0.05/0.09 мс · разброс: 0.01 мс"; the times appear
// after the first reply, the jitter after the second; empty before any request.
[[nodiscard]] QString pingStatisticsText(const PingStatistics &statistics);
// The figures line of a run: pingStatisticsText() once a request has been
// reported; before that, that a reply is awaited while the run goes on, or
// that no request went out once it has ended (an unknown name).
[[nodiscard]] QString pingStatusText(const PingStatistics &statistics, bool running);
