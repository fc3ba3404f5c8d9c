// A small generator with a fixed seed: the generated inputs are the same on
// every machine and in every run.
#pragma once

#include <cstdint>

struct Random {
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

    std::uint64_t state;
};
