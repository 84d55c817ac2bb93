// Closing the window through the window manager at any moment of a round ends the
// sanitized program promptly and cleanly.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <thread>

#include "Scene.h"
#include "Seed.h"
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

// Brings the round to `moment`, a random way into it, and asks the window manager to
// close the window there; when the request went out.
std::chrono::steady_clock::time_point CloseAt(RunningGame& game, Moment moment,
                                              std::mt19937_64& random) {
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
            std::chrono::steady_clock::time_point asked;
            for (int i = 0; i < clicks; ++i) {
                if (i == closeAfter) {
                    asked = std::chrono::steady_clock::now();
                    game.Close();
                }
                game.Click(start);
            }
            if (closeAfter == clicks) {
                asked = std::chrono::steady_clock::now();
                game.Close();
            }
            return asked;
        }
    }
    const auto asked = std::chrono::steady_clock::now();
    game.Close();
    return asked;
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

        const auto asked = CloseAt(game, moment, random);
        const auto status = game.Process().WaitExit(10s);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - asked);
        std::printf("Close %s: ended %lld ms after the request\n", Name(moment),
                    static_cast<long long>(took.count()));
        ASSERT_TRUE(status) << "still running 10 s after its window was closed";
        EXPECT_LT(took, 3000ms) << "the program took too long to end";
        EXPECT_TRUE(status->Exited && status->Code == 0)
            << "exit code " << status->Code << ", signal " << status->Signal;
        EXPECT_FALSE(HasSanitizerReport(game.Log())) << game.Log();
        StopGame();
    }
}

}  // namespace
}  // namespace window_test
