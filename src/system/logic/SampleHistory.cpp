#include "SampleHistory.h"

SampleHistory::SampleHistory(std::size_t capacity) : ring(capacity) {}

void SampleHistory::add(double value)
{
    if (ring.empty())
        return;
    ring[next] = value;
    next = (next + 1) % ring.size();
    if (count < ring.size())
        ++count;
}

std::vector<double> SampleHistory::values() const
{
    std::vector<double> ordered;
    ordered.reserve(count);
    // The oldest value sits where the next one will go once the ring is full.
    const std::size_t oldest = (next + ring.size() - count) % (ring.empty() ? 1 : ring.size());
    for (std::size_t i = 0; i < count; ++i)
        ordered.push_back(ring[(oldest + i) % ring.size()]);
    return ordered;
}

double percentOf(std::uint64_t part, std::uint64_t whole)
{
    if (whole == 0)
        return 0.0;
    const double percent = static_cast<double>(part) * 100.0 / static_cast<double>(whole);
    return percent > 100.0 ? 100.0 : percent;
}
