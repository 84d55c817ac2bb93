// Closing the window through the window manager at any moment of a round ends the
// sanitized program promptly and cleanly.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "Scene.h"
#include "Seed.h"
#include "Timing.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using Close = WindowFixture;

enum class Moment { AtStartUp, WaitingForTheCue, CountingDown, Answered, DuringAStartBurst };

const char* Name(Moment m) {
    switch (m) {
        case Moment::AtStartUp:
            return "at start-up";
        case Moment::WaitingForTheCue:
            return "waiting for the cue";
        case Moment::CountingDown:
            return "counting down";
        case Moment::Answered:
            return "answered";
        case Moment::DuringAStartBurst:
            break;
    }
    return "during a burst of Start";
}

// A close request that goes out during a burst of Start comes to the program behind the
// presses sent before it, which the program handles, and paints, first: this much each
// on top of ExitMargin. The Windows program under Wine takes up to 2 ms a press here,
// the Qt one far less as it paints a burst of presses once.
constexpr auto perPressAhead = 3ms * SanitizedSlowdown;

// Brings the round to `moment`, a random way into it, and asks the window manager to
// close the window there; the allowance to end started as the request went out.
std::unique_ptr<Allowance> CloseAt(RunningGame& game, Moment moment, std::mt19937_64& random) {
    auto close = [&](int pressesAhead = 0) {
        auto allowance =
            std::make_unique<Allowance>(Clock::now(), ExitMargin + pressesAhead * perPressAhead);
        game.Close();
        return allowance;
    };
    auto between = [&](int low, int high) {
        return std::chrono::milliseconds(std::uniform_int_distribution<int>(low, high)(random));
    };
    const QPoint start = scene::StartButton.center();
    switch (moment) {
        case Moment::AtStartUp:
            std::this_thread::sleep_for(between(0, 300));
            break;
        case Moment::WaitingForTheCue:
            game.Click(start);
            std::this_thread::sleep_for(between(0, 900));
            break;
        case Moment::CountingDown:
            game.Click(start);
            std::this_thread::sleep_for(1000ms + between(50, 5000));
            break;
        case Moment::Answered:
            game.Click(start);
            EXPECT_TRUE(game.WaitForShot(10s, scene::TimeUpShown).first) << "no answer came";
            std::this_thread::sleep_for(between(0, 500));
            break;
        case Moment::DuringAStartBurst: {
            // The close request goes out between two clicks of the burst.
            const int clicks = std::uniform_int_distribution<int>(10, 80)(random);
            const int closeAfter = std::uniform_int_distribution<int>(0, clicks)(random);
            std::unique_ptr<Allowance> allowance;
            for (int i = 0; i < clicks; ++i) {
                if (i == closeAfter) allowance = close(i);
                game.Click(start);
            }
            if (closeAfter == clicks) allowance = close(clicks);
            std::printf("Close request behind %d of %d presses of Start\n", closeAfter, clicks);
            return allowance;
        }
    }
    return close();
}

TEST_F(Close, AtAnyMomentOfARoundEndsTheProgramPromptlyAndCleanly) {
    const Moment moments[] = {Moment::AtStartUp, Moment::WaitingForTheCue, Moment::CountingDown,
                              Moment::Answered, Moment::DuringAStartBurst};
    constexpr int runs = 20;
    const std::uint64_t seed = TestSeed("PELORIN_CLOSE_SEED");
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 random(seed);
    for (int run = 0; run < runs; ++run) {
        const Moment moment = moments[run % std::size(moments)];
        SCOPED_TRACE(std::string("run ") + std::to_string(run + 1) + ", " + Name(moment));
        RunningGame& game = StartGame();
        const auto [drawn, first] = game.WaitForShot(10s, scene::PicturesAtStart);
        if (!drawn) {
            Save(first, "run-" + std::to_string(run + 1) + "-not-drawn");
            game.Process().DumpStacks(Artifact("not-drawn.stacks"));
        }
        ASSERT_TRUE(drawn) << "the start scene was not drawn: " << game.Log();

        const auto allowance = CloseAt(game, moment, random);
        const auto status = game.Process().WaitExit(10s);
        const auto ended = Clock::now();
        const Clock::time_point asked = allowance->Asked();
        std::printf("Close %s: ended %ld ms after the request\n", Name(moment), Ms(ended - asked));
        ASSERT_TRUE(status) << "still running 10 s after its window was closed";
        EXPECT_TRUE(ended <= allowance->Ends())
            << "the program took too long to end: " << Ms(ended - asked)
            << " ms after the request, when a plain timer of " << allowance->Margin().count()
            << " ms started with it went off after " << Ms(allowance->Ends() - asked) << " ms";
        EXPECT_TRUE(status->Exited && status->Code == 0)
            << "exit code " << status->Code << ", signal " << status->Signal;
        EXPECT_FALSE(HasSanitizerReport(game.Log())) << game.Log();
        StopGame();
    }
}

}  // namespace
}  // namespace window_test
