#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant stops the run at once: libFuzzer keeps the input that
// broke it, and the corpus replay test fails on it.
[[noreturn]] inline void fuzzCheckFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : fuzzCheckFailed(#condition, __FILE__, __LINE__))
