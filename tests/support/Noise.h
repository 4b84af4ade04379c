#pragma once
// Bytes for the benchmarks' large entries: no run of them repeats within a gigabyte, so no layer
// can take a shortcut on them, and they cost next to nothing to make (xorshift32).
#include <cstdint>
#include <vector>

inline void FillWithNoise(std::vector<std::uint32_t>& Words, std::uint32_t& State)
{
    for (auto& Word : Words) {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        Word = State;
    }
}
