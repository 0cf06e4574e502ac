#pragma once

// When the DNS page may start a lookup. Qt runs at most kResolverThreads
// lookups at once, and a lookup keeps its thread until the resolver answers or
// gives up, even when the page no longer wants its result (abort() in Qt 6.4
// does not end it). A lookup started while all threads are busy would queue
// behind queries nobody waits for any more; instead the latest query is held
// here and started as soon as a thread is free, and a held query that is
// superseded is never started at all.
class LookupGate
{
public:
    static constexpr int kResolverThreads = 5;

    // A new query: true when it may start now (it then counts as running);
    // false when it is held, in place of any query held before.
    [[nodiscard]] bool ask();
    // A running lookup has reported: true when the held query may start now
    // (it then counts as running).
    [[nodiscard]] bool finished();

    [[nodiscard]] int running() const { return runningLookups; }
    [[nodiscard]] bool holding() const { return held; }

private:
    int runningLookups = 0;
    bool held = false;
};
