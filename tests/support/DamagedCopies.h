#pragma once
// Damaged copies of a recorded answer, for the readers that must take anything: the answer cut at every
// `step`-th length, then `rounds` copies with four bytes changed at random from a fixed seed. Each copy
// goes to `check` with what was done to it, for the test's messages.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace quorvel::testing {

template <typename Check>
void forEachDamagedCopy(const std::string& body, size_t step, int rounds, uint32_t seed, Check&& check) {
    for (size_t length = 0; length <= body.size(); length += step)
        check(body.substr(0, length), "cut at " + std::to_string(length));
    if (body.empty())
        return;
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        std::string damaged = body;
        for (int flip = 0; flip < 4; ++flip)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        check(damaged, "round " + std::to_string(round));
    }
}

}  // namespace quorvel::testing
