#include "FuzzCheck.h"
#include "PingSummary.h"
#include "TestFiles.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace testsupport;

// The whole output of one `ping` run, as bytes from the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const int templateMarkup = markupOf(pingReportHtml(describePing(PingSummary{})));

    const QString out = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const PingSummary summary = parsePingOutput(out);
    FUZZ_CHECK(summary.sent >= 0);
    FUZZ_CHECK(summary.received >= 0);
    FUZZ_CHECK(summary.loss >= -1);
    // Without a Linux summary line the loss is worked out from counted replies.
    if (!out.contains(QLatin1String("packet loss")))
        FUZZ_CHECK(summary.loss <= 100);
    FUZZ_CHECK(summary.average == -1.0 || summary.average >= 0.0);

    const PingReport report = describePing(summary);
    FUZZ_CHECK(!report.sent.isEmpty() && !report.received.isEmpty() && !report.loss.isEmpty()
               && !report.average.isEmpty());
    FUZZ_CHECK(markupOf(pingReportHtml(report)) == templateMarkup);

    // The same bytes as two counts: any pair of counts gives a share in 0..100.
    if (size >= 8) {
        std::int32_t counts[2];
        std::memcpy(counts, data, sizeof counts);
        const int sent = counts[0] & 0x7fffffff;
        const int replies = counts[1] & 0x7fffffff;
        const int loss = lossPercent(sent, replies);
        FUZZ_CHECK(loss >= 0 && loss <= 100);
        if (replies >= sent)
            FUZZ_CHECK(loss == 0);
    }
    return 0;
}
