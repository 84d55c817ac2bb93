#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace window_test {

// The seed of a test's random choices: the one in the environment variable `replay`
// when it is set, a fresh one otherwise. Printed, so that any run can be played again.
inline std::uint64_t TestSeed(const char* replay) {
    std::uint64_t seed = 0;
    if (const char* given = std::getenv(replay)) {
        seed = std::stoull(given);
    } else {
        std::random_device device;
        seed = (std::uint64_t{device()} << 32) | device();
    }
    std::printf("Seed %llu (replay with %s=%llu)\n", static_cast<unsigned long long>(seed), replay,
                static_cast<unsigned long long>(seed));
    return seed;
}

}  // namespace window_test
