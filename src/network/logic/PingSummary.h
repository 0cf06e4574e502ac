#pragma once

#include <QString>

// Figures read from the whole output of one `ping` run.
struct PingSummary
{
    int sent = 0;
    int received = 0;
    int loss = -1;         // whole percent; -1 when not determined
    double average = -1.0; // milliseconds; negative when not determined
    bool parsed = false;   // a summary could be read

    friend bool operator==(const PingSummary &a, const PingSummary &b)
    {
        return a.sent == b.sent && a.received == b.received && a.loss == b.loss
            && a.average == b.average && a.parsed == b.parsed;
    }
    friend bool operator!=(const PingSummary &a, const PingSummary &b) { return !(a == b); }
};

// What the site check shows for one summary: verdict and the four field texts.
struct PingReport
{
    bool available = false;
    QString verdict;
    QString average;
    QString sent;
    QString received;
    QString loss;

    friend bool operator==(const PingReport &a, const PingReport &b)
    {
        return a.available == b.available && a.verdict == b.verdict
            && a.average == b.average && a.sent == b.sent && a.received == b.received
            && a.loss == b.loss;
    }
    friend bool operator!=(const PingReport &a, const PingReport &b) { return !(a == b); }
};

// Reads the Linux summary and time lines, or else the Windows reply, sent and
// average lines (English or Russian). The format is told from the text alone.
[[nodiscard]] PingSummary parsePingOutput(const QString &out);

// Lost share of `sent` in whole percent, rounded half up and kept within 0..100;
// nothing sent counts as nothing lost.
[[nodiscard]] int lossPercent(int sent, int replies);

[[nodiscard]] PingReport describePing(const PingSummary &summary);

// The rich-text block of the result area: the verdict in green or red, then
// the four fields.
[[nodiscard]] QString pingReportHtml(const PingReport &report);

// Why a run that got no reply failed, in Russian, as far as the output (Linux,
// Windows English or Russian wording) or else the exit code tells; empty when
// nothing says more than the verdict does (the requests simply went
// unanswered). `exitCode` is -1 when the program did not exit normally.
[[nodiscard]] QString pingFailureReason(const QString &out, int exitCode);

// The line shown under the verdict block for a reason; empty for none.
[[nodiscard]] QString pingReasonHtml(const QString &reason);
