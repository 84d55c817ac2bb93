#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace window_test {

// A seed written in the environment: decimal digits within 64 bits. Anything else
// stops the run: a replay that silently played another seed would prove nothing.
inline std::uint64_t ParseTestSeed(const char* name, const std::string& text) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t seed = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (c < '0' || c > '9' || seed > (most - digit) / 10) {
            throw std::invalid_argument(std::string(name) + "=" + text +
                                        " is not a seed: decimal digits within 64 bits");
        }
        seed = seed * 10 + digit;
    }
    if (text.empty()) throw std::invalid_argument(std::string(name) + " is set but empty");
    return seed;
}

// The seed of a test's random choices: the one in the environment variable `replay`
// when it is set, a fresh one otherwise. Printed, so that any run can be played again.
inline std::uint64_t TestSeed(const char* replay) {
    std::uint64_t seed = 0;
    if (const char* given = std::getenv(replay)) {
        seed = ParseTestSeed(replay, given);
    } else {
        std::random_device device;
        seed = (std::uint64_t{device()} << 32) | device();
    }
    std::printf("Seed %llu (replay with %s=%llu)\n", static_cast<unsigned long long>(seed), replay,
                static_cast<unsigned long long>(seed));
    return seed;
}

// The environment variable the program takes its own seed from, and the one that
// replays a test's choice of it.
inline constexpr const char* ProgramSeedVariable = "PELORIN_SEED";
inline constexpr const char* GameSeedReplay = "PELORIN_GAME_SEED";

// The sides, 'L' or 'R', the program's first `cues` cues come up on when it is started
// with `seed`: each cue draws one of two, the low bit of the next output of the
// standard 64-bit Mersenne twister so seeded, and 0 cues the left hand. Worked out here
// from the standard alone, as a person with the seed could.
inline std::string SidesOfSeed(std::uint64_t seed, int cues) {
    std::mt19937_64 engine(seed);
    std::string sides;
    for (int i = 0; i < cues; ++i) sides += (engine() & 1U) == 0 ? 'L' : 'R';
    return sides;
}

}  // namespace window_test
