// Every round of a launch 250 ms faster than the one before, down to 2.5 s: sixteen
// rounds in a row, each held to its own countdown, max(2500, 6000 - 250 n) ms for round
// n, within the bounds every round is held to (RoundPlay.h).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RoundPlay.h"
#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using RoundSequence = WindowFixture;

TEST_F(RoundSequence, EachRoundIsAQuarterSecondShorterDownToTwoAndAHalfSeconds) {
    // Written out, not worked out: the rule itself is what is checked.
    constexpr long expected[] = {5750, 5500, 5250, 5000, 4750, 4500, 4250, 4000,
                                 3750, 3500, 3250, 3000, 2750, 2500, 2500, 2500};
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("round " + std::to_string(n));
        ASSERT_EQ(Countdown(n).count(), expected[n - 1]) << "the test's own rule";
        // Only the first rounds' and a failing round's pictures are worth keeping.
        const SaveShot save = [&](const Shot& s, const std::string& name) {
            if (n <= 2 || HasFailure()) Save(s, "round-" + std::to_string(n) + "-" + name);
        };
        std::printf("Round %d, countdown %ld ms\n", n, expected[n - 1]);
        const auto round = PlayRound(game, {.Countdown = Countdown(n), .FirstPress = n == 1}, save);
        ASSERT_TRUE(round);
        ASSERT_FALSE(HasFailure())
            << "round " << n << " went wrong: the rounds after it tell no more";
    }
}

}  // namespace
}  // namespace window_test
