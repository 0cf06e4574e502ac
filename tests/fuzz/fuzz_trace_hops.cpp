#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "TraceHops.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The output of a route-trace program as the trace page reads it, in pieces
// cut anywhere: the hops never depend on where the pieces were cut, and each
// piece leaves what was read so far a stable beginning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString out = fuzzText(data, size);

    TraceHopReader whole;
    whole.feed(out);
    whole.finish();

    TraceHopReader pieces;
    FuzzCuts cuts(data, size);
    for (qsizetype at = 0; at < out.size();) {
        const qsizetype length = std::min(cuts.next(), out.size() - at);
        pieces.feed(QStringView(out).sliced(at, length));
        at += length;
        // The hops shown while the program runs: the finished ones first,
        // then at most the one whose line is still being printed.
        const QVector<TraceHop> finished = pieces.hops();
        const QVector<TraceHop> shown = pieces.hopsSoFar();
        FUZZ_CHECK(shown.size() == finished.size() || shown.size() == finished.size() + 1);
        FUZZ_CHECK(std::equal(finished.cbegin(), finished.cend(), shown.cbegin()));
        if (shown.size() > finished.size())
            FUZZ_CHECK(shown.back().waiting);
    }
    pieces.finish();
    FUZZ_CHECK(pieces.hops() == whole.hops());
    FUZZ_CHECK(pieces.reached() == whole.reached());

    const QVector<TraceHop> &hops = whole.hops();
    FUZZ_CHECK(hops.size() <= out.count(QLatin1Char('\n')) + 1);
    for (qsizetype i = 0; i < hops.size(); ++i) {
        const TraceHop &hop = hops.at(i);
        FUZZ_CHECK(hop.number >= 1 && hop.number <= 255);
        FUZZ_CHECK(!hop.waiting);
        // Repeated lines of one hop are joined into it.
        if (i > 0)
            FUZZ_CHECK(hop.number != hops.at(i - 1).number);
        for (const QString &time : hop.times)
            FUZZ_CHECK(time == QLatin1String("*") || time.endsWith(QStringLiteral(" мс")));
    }
    return 0;
}
