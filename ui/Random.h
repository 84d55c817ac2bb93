#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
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

    // The engine's next output modulo `range`, outputs below 2^64 mod `range` drawn
    // again so that every value is as likely. Written out rather than left to
    // std::uniform_int_distribution, which each standard library implements its own
    // way: one seed draws the same sides on the desktop, under Windows and in the
    // browser, so a run seen on one host replays on another.
    [[nodiscard]] int Next(int range) override {
        if (range <= 0) return 0;
        const auto span = static_cast<std::uint64_t>(range);
        const std::uint64_t skipped = (std::numeric_limits<std::uint64_t>::max() % span + 1) % span;
        std::uint64_t drawn = engine_();
        while (drawn < skipped) drawn = engine_();
        return static_cast<int>(drawn % span);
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

// The name of the environment variable that sets the program's seed, so that a run a
// test saw can be played again.
inline constexpr const char* SeedVariable = "PELORIN_SEED";

// A seed as the environment gives it: decimal digits only, within 64 bits. Anything
// else is no seed at all, and the clock seeds the run as usual: a half-typed or
// mangled value must not pass for a replay of some other run.
[[nodiscard]] inline std::optional<std::uint64_t> ParseSeed(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t seed = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(*c - '0');
        if (seed > (most - digit) / 10) return std::nullopt;
        seed = seed * 10 + digit;
    }
    return seed;
}

}  // namespace ui
