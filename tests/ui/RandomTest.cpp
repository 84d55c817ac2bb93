#include "ui/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/VirtualClock.h"

namespace {

struct SeedText {
    const char* Text;
    std::optional<std::uint64_t> Seed;
};

// What the environment may hold, and what the program takes from it: a number it can
// replay, or nothing, and then the clock's seed.
TEST(ParseSeed, TakesDecimalDigitsWithinSixtyFourBitsAndNothingElse) {
    const SeedText table[] = {
        {"0", 0},
        {"7", 7},
        {"0042", 42},
        {"4294967296", 4294967296ULL},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"184467440737095516150", std::nullopt},
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5\n", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"3.0", std::nullopt},
        {"1,000", std::nullopt},
        {"seed", std::nullopt},
    };
    for (const SeedText& row : table) {
        EXPECT_EQ(ui::ParseSeed(row.Text), row.Seed)
            << "\"" << (row.Text ? row.Text : "(unset)") << "\"";
    }
}

// A draw from two is the low bit of the standard 64-bit Mersenne twister's next output,
// on every host: a test of any host, in any language, can work out the sides a seed
// cues without the program.
TEST(TRandom, ADrawFromTwoIsTheLowBitOfTheStandardEnginesOutput) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 5489ULL, 18446744073709551615ULL}) {
        ui::TRandom random(seed);
        std::mt19937_64 engine(seed);
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(random.Next(2), static_cast<int>(engine() & 1))
                << "seed " << seed << ", draw " << i;
        }
    }
    // The engine is the standard one: its 10000th output from the default seed is the
    // value the standard gives, and TRandom's draws follow it.
    ui::TRandom standard(5489);
    int last = -1;
    for (int i = 0; i < 10000; ++i) last = standard.Next(2);
    EXPECT_EQ(last, static_cast<int>(9981545732273789042ULL & 1));
}

TEST(TRandom, LargerRangesTakeTheOutputModuloTheRange) {
    for (const int range : {3, 10, 1000, 2147483647}) {
        ui::TRandom random(99);
        std::mt19937_64 engine(99);
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(random.Next(range),
                      static_cast<int>(engine() % static_cast<std::uint64_t>(range)))
                << "range " << range << ", draw " << i;
        }
    }
    ui::TRandom random(1);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-3), 0);
}

// The program's own application object, as the entry makes it: what it draws with
// PELORIN_SEED set one way or another.
class RunSeed : public ::testing::Test {
protected:
    void TearDown() override { unsetenv(ui::SeedVariable); }

    static std::vector<int> ProgramDraws(const char* seedText) {
        if (seedText) {
            setenv(ui::SeedVariable, seedText, 1);
        } else {
            unsetenv(ui::SeedVariable);
        }
        int argc = 0;
        char* argv[] = {nullptr};
        // The platform starts only at Initialize: the application draws before it.
        ui::TApplication app(argc, argv, nullptr);
        return Draws(app);
    }

    static std::vector<int> SeededDraws(std::uint64_t seed) {
        ui::VirtualClock clock;
        ui::TApplication app(clock, seed);
        return Draws(app);
    }

private:
    static std::vector<int> Draws(ui::TApplication& app) {
        std::vector<int> drawn;
        for (int i = 0; i < 64; ++i) drawn.push_back(app.Random(2));
        return drawn;
    }
};

TEST_F(RunSeed, TheEnvironmentsSeedIsTheOneTheProgramDrawsWith) {
    EXPECT_EQ(ProgramDraws("11"), SeededDraws(11));
    EXPECT_EQ(ProgramDraws("18446744073709551615"), SeededDraws(18446744073709551615ULL));
    EXPECT_NE(ProgramDraws("12"), SeededDraws(11));
}

// Without a seed it can replay, the program draws from the clock: 64 draws of two
// repeat another sequence by chance once in 2^64.
TEST_F(RunSeed, WithoutAValidSeedTheClockSeedsTheProgram) {
    for (const char* text : {static_cast<const char*>(nullptr), "", "11x", "-11", "0x0b"}) {
        SCOPED_TRACE(text ? text : "(unset)");
        EXPECT_NE(ProgramDraws(text), SeededDraws(11));
        EXPECT_NE(ProgramDraws(text), SeededDraws(0));
    }
    EXPECT_NE(ProgramDraws(nullptr), ProgramDraws(nullptr)) << "two runs, two sequences";
}

}  // namespace
