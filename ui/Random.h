#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace ui {

// Where the application's random draws come from. The program draws from the seeded
// generator below; a test hands the application a source whose draws it has chosen.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in [0, range); 0 when range is not positive.
    [[nodiscard]] virtual int Next(int range) = 0;
};

// The run-time library's pseudo-random source: seeded once when the application
// object starts, never again by the program.
class TRandom final : public RandomSource {
public:
    explicit TRandom(std::uint64_t seed) : engine_(seed) {}

    [[nodiscard]] int Next(int range) override {
        if (range <= 0) return 0;
        return std::uniform_int_distribution<int>(0, range - 1)(engine_);
    }

    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // Seed from the high-resolution clock, so every run draws a different sequence.
    static std::uint64_t SeedFromClock();

private:
    std::mt19937_64 engine_;
};

inline std::uint64_t TRandom::SeedFromClock() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace ui
