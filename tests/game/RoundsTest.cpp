/*
 * Checks the arithmetic of a round apart from any form or clock: the countdown for a press number,
 * the press counter, the steps of the cue labels and the frame around a picture. Each function
 * gives its result from its arguments alone, so the tests are tables of inputs and results.
 */
#include "Rounds.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();

TEST(RevealDelay, ShortensBy250MsDownTo2500) {
    // Press n gives 6000 - 250 * n, so press 1 gives 5750 and press 14 gives 2500.
    const std::int32_t expected[] = {5750, 5500, 5250, 5000, 4750, 4500, 4250,
                                     4000, 3750, 3500, 3250, 3000, 2750, 2500};
    for (std::int32_t n = 1; n <= 14; ++n) {
        EXPECT_EQ(rounds::RevealDelay(n), expected[n - 1]) << "press " << n;
    }
}

TEST(RevealDelay, StaysAt2500FarBeyondWithoutOverflow) {
    // 8'589'934 * 250 still fits in 32 bits and 8'600'000 * 250 does not, so a plain product would
    // go wrong between them.
    for (std::int32_t n : {15, 100, 8'589'934, 8'600'000, 1'000'000'000, maxInt - 1, maxInt}) {
        EXPECT_EQ(rounds::RevealDelay(n), 2500) << "press " << n;
    }
}

TEST(NextPress, CountsUpAndHoldsAtTheMaximum) {
    EXPECT_EQ(rounds::NextPress(0), 1);
    EXPECT_EQ(rounds::NextPress(41), 42);
    EXPECT_EQ(rounds::NextPress(maxInt - 1), maxInt);
    // One more would overflow a signed integer, so the counter stays.
    EXPECT_EQ(rounds::NextPress(maxInt), maxInt);
}

TEST(CueSteps, MoveByTheGapAndStopAtTheMiddle) {
    struct Case {
        float x;
        double gap;
        double expectLeft;
        double expectRight;
    };
    // Middle 383, as for an outer width of 1016.
    // One case a line, so that the columns read as a table.
    // clang-format off
    const Case cases[] = {
        {48, 41.625, 89.625, 383},
        {381, 41.625, 383, 383},
        {383, 41.625, 383, 383},
        {704, 39.625, 383, 664.375},
        {387, 39.625, 383, 383},
    };
    // clang-format on
    for (const Case& c : cases) {
        // From 381 a left step would reach 422.625 and is held at 383; from 387 a right step would
        // reach 347.375 and is held there too.
        EXPECT_DOUBLE_EQ(rounds::StepLeftCue(c.x, c.gap, 383), c.expectLeft) << c.x;
        EXPECT_DOUBLE_EQ(rounds::StepRightCue(c.x, c.gap, 383), c.expectRight) << c.x;
    }
}

TEST(FrameAround, HangsTenAboveAndLeftAndReachesYPlus330) {
    struct Case {
        double left, top;
        rounds::Frame expect;
    };
    // The height is top + 330, so it grows with the top: 100 gives 430 and 640 gives 970.
    const Case cases[] = {
        {50, 100, {40, 90, 270, 430}},
        {700, 100, {690, 90, 270, 430}},
        {2, 640, {-8, 630, 270, 970}},
        {89.625, 100, {79.625, 90, 270, 430}},
    };
    for (const Case& c : cases) {
        const rounds::Frame f = rounds::FrameAround(c.left, c.top);
        EXPECT_DOUBLE_EQ(f.Left, c.expect.Left);
        EXPECT_DOUBLE_EQ(f.Top, c.expect.Top);
        EXPECT_DOUBLE_EQ(f.Width, c.expect.Width);
        EXPECT_DOUBLE_EQ(f.Height, c.expect.Height);
    }
}

}  // namespace
