#pragma once

// The last readings of a gauge, for its history graph. Plain C++: the pages
// only add to it and draw what it holds.

#include <cstddef>
#include <cstdint>
#include <vector>

// A fixed number of the latest values; adding to a full history drops the oldest.
class SampleHistory
{
public:
    explicit SampleHistory(std::size_t capacity);

    void add(double value);
    // Oldest first, newest last.
    [[nodiscard]] std::vector<double> values() const;
    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] std::size_t capacity() const { return ring.size(); }

private:
    std::vector<double> ring;
    std::size_t next = 0; // where the next value goes
    std::size_t count = 0;
};

// part as a share of whole in percent, within 0 … 100; 0 when whole is 0.
[[nodiscard]] double percentOf(std::uint64_t part, std::uint64_t whole);
