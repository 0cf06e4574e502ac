#pragma once

#include "OutputLines.h"

#include <QString>
#include <QStringView>

// How far a running `ping` has got, as its output says so far.
struct PingProgress
{
    int requests = 0; // echo requests it has reported on
    int replies = 0;  // of those, answered

    friend bool operator==(const PingProgress &a, const PingProgress &b)
    {
        return a.requests == b.requests && a.replies == b.replies;
    }
    friend bool operator!=(const PingProgress &a, const PingProgress &b) { return !(a == b); }
};

// Reads `ping` output as it arrives, in pieces cut anywhere, and counts the
// requests and replies of the finished lines. Linux lines carry the request's
// sequence number, so a request lost in between is counted when a later one
// reports; Windows prints one line per request, answered or not. Only for
// showing progress: the verdict is read from the whole output at the end.
class PingProgressReader
{
public:
    PingProgressReader();

    void feed(QStringView text);
    [[nodiscard]] PingProgress progress() const { return counts; }

private:
    void readLine(QStringView line);

    OutputLines lines;
    PingProgress counts;
};
