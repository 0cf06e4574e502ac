#pragma once

// The Windows tests' report: one line per check, "N passed, N failed" last.

#include <cstdio>
#include <string>

inline int gChecksPassed = 0;
inline int gChecksFailed = 0;

inline void check(bool ok, const std::string &name, const std::string &detail = {})
{
    (ok ? gChecksPassed : gChecksFailed) += 1;
    std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
}

// Prints the closing line; the process's exit code, 1 when a check failed.
inline int finishChecks()
{
    std::printf("%d passed, %d failed\n", gChecksPassed, gChecksFailed);
    return gChecksFailed == 0 ? 0 : 1;
}
