#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "PingStatistics.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The output of `ping` as the ping page reads it, in pieces cut anywhere: the
// running figures never depend on where the pieces were cut and always make
// sense together.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The highest request number a Linux reply line or summary is taken with.
    constexpr int kHighestSequence = 65535;
    const QString out = fuzzText(data, size);

    PingStatisticsReader whole;
    whole.feed(out);
    whole.finish();
    const PingStatistics s = whole.statistics();

    PingStatisticsReader pieces;
    FuzzCuts cuts(data, size);
    int previousReceived = 0;
    int piece = 0;
    for (qsizetype at = 0; at < out.size();) {
        const qsizetype length = std::min(cuts.next(), out.size() - at);
        pieces.feed(QStringView(out).sliced(at, length));
        at += length;
        // Replies once counted stay counted while the run goes on. Looked at
        // after pieces 1, 2, 4, 8...: the figures cost a pass over up to
        // 65535 requests.
        ++piece;
        if ((piece & (piece - 1)) != 0)
            continue;
        const int received = pieces.statistics().received;
        FUZZ_CHECK(received >= previousReceived);
        previousReceived = received;
    }
    pieces.finish();
    FUZZ_CHECK(pieces.statistics() == s);

    const qsizetype lines = out.count(QLatin1Char('\n')) + 1;
    FUZZ_CHECK(s.received >= 0 && s.received <= s.sent);
    FUZZ_CHECK(s.received <= lines);
    FUZZ_CHECK(s.sent <= lines + kHighestSequence);
    FUZZ_CHECK(static_cast<qsizetype>(s.latencies.size()) == s.sent);
    FUZZ_CHECK(s.loss >= 0 && s.loss <= 100);
    FUZZ_CHECK((s.sent == 0) == pingStatisticsText(s).isEmpty());
    if (s.received > 0) {
        FUZZ_CHECK(std::isfinite(s.minimum) && std::isfinite(s.average) && std::isfinite(s.maximum));
        FUZZ_CHECK(s.minimum >= 0.0);
        // Rounding of the sum may put the average a hair outside.
        const double slack = 1e-9 * s.maximum;
        FUZZ_CHECK(s.minimum <= s.average + slack && s.average <= s.maximum + slack);
    } else {
        FUZZ_CHECK(s.minimum < 0.0 && s.average < 0.0 && s.maximum < 0.0);
    }
    if (s.received > 1) {
        // The mean step between two replies is never more than the spread of all of them.
        FUZZ_CHECK(std::isfinite(s.jitter) && s.jitter >= 0.0);
        FUZZ_CHECK(s.jitter <= (s.maximum - s.minimum) * (1 + 1e-9));
    } else {
        FUZZ_CHECK(s.jitter < 0.0);
    }
    return 0;
}
