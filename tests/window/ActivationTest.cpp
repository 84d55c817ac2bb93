// Every return to the window, not just the first, clears the selection frame and
// "Time Up", and fills a running pie at once; the round goes on at its own pace; and
// a click that brings the window back counts after the return, not before it.

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "Scene.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using std::chrono::duration_cast;
using std::chrono::milliseconds;
using Activation = WindowFixture;

long Ms(std::chrono::steady_clock::duration d) { return duration_cast<milliseconds>(d).count(); }

TEST_F(Activation, EveryReturnToTheWindowClearsTheFrame) {
    RunningGame& game = StartGame();
    const auto [ready, start] =
        game.WaitForShot(5s, [](const Shot& s) { return scene::PicturesAtStart(s); });
    ASSERT_TRUE(ready);

    const QRect pictures[] = {scene::LeftPicture, scene::RightPicture};
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE("time " + std::to_string(time + 1));
        const std::string n = std::to_string(time + 1);
        const QRect ink = scene::ReadPicture(start, pictures[time])->Ink;
        game.Click(ink.center());
        auto framedAround = [&](const Shot& s) {
            const auto frame = scene::ReadFrame(s);
            return frame && scene::FrameAround(s, *frame, ink);
        };
        const auto [framed, framedShot] = game.WaitForShot(3s, framedAround);
        Save(framedShot, "framed-" + n);
        ASSERT_TRUE(framed) << "clicking a picture frames it";

        // Leaving the window leaves the frame be: only coming back clears it.
        ASSERT_TRUE(game.ActivateOther());
        ASSERT_TRUE(game.Ping());
        const Shot away = game.Take();
        Save(away, "other-window-active-" + n);
        EXPECT_TRUE(framedAround(away)) << "the frame stays while another window is active";

        ASSERT_TRUE(game.Activate());
        const auto [cleared, back] = game.WaitForShot(
            3s, [&](const Shot& s) { return !scene::ReadFrame(s) && scene::PicturesAtStart(s); });
        Save(back, "back-" + n);
        EXPECT_TRUE(cleared) << "coming back to the window clears the frame";
    }
}

TEST_F(Activation, ReturningDuringTheCountdownFillsThePieAtOnceAndTheAnswerStillComesOnTime) {
    // The first round: the cue a second after the press, the answer 5750 ms after the
    // cue. The answer may come later than that, never earlier.
    constexpr auto cueDelay = 1000ms, countdown = 5750ms;
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";

    const auto pressed = std::chrono::steady_clock::now();
    game.Click(scene::StartButton.center());
    // The instruction changes with the press: the hand labels seen before it are no cue.
    const auto [cued, cueShot] = game.WaitForShot(5s, [](const Shot& s) {
        return scene::InstructionWidth(s) > 400 && scene::ReadCue(s) && !scene::ReadPie(s).Full() &&
               scene::TimeUpHidden(s);
    });
    Save(cueShot, "cue");
    ASSERT_TRUE(cued) << "no cue after Start";
    const scene::Side cuedSide = scene::ReadCue(cueShot)->Says;

    ASSERT_TRUE(game.ActivateOther());
    const Shot away = game.Take();
    Save(away, "other-window-active");
    EXPECT_FALSE(scene::ReadPie(away).Full()) << "leaving the window does not fill the pie";

    ASSERT_TRUE(game.Activate());
    const auto [full, fullShot] = game.WaitForShot(
        3s, [](const Shot& s) { return scene::ReadPie(s).Full() && scene::TimeUpHidden(s); });
    Save(fullShot, "back-in-the-window");
    ASSERT_TRUE(full) << "coming back did not fill the pie";
    // Filling by itself, the pie would not have reached half its course by now.
    EXPECT_LT(fullShot.Taken() - cueShot.Taken(), countdown / 2)
        << "the pie filled only " << Ms(fullShot.Taken() - cueShot.Taken())
        << " ms after the cue: not at once";
    const auto cueNow = scene::ReadCue(fullShot);
    EXPECT_TRUE(cueNow && cueNow->Ink == scene::ReadCue(cueShot)->Ink) << "the cue stays";
    EXPECT_TRUE(scene::AllWhite(fullShot, scene::PictureRows)) << "no answer yet";

    const auto due = pressed + cueDelay + countdown;
    const auto [answered, answer] = game.WaitForShot(
        duration_cast<milliseconds>(due - std::chrono::steady_clock::now()) + 3s,
        [](const Shot& s) { return scene::TimeUpShown(s) && scene::ReadPicture(s); });
    Save(answer, "answer");
    ASSERT_TRUE(answered) << "the answer never came after coming back";
    std::printf("Answer %ld ms after the press, due after %ld ms\n", Ms(answer.Taken() - pressed),
                Ms(due - pressed));
    EXPECT_GE(answer.Taken(), due)
        << "the answer came " << Ms(due - answer.Taken()) << " ms before it was due";
    EXPECT_EQ(scene::ReadPicture(answer)->Raised, cuedSide) << "the answer shows the cued hand";
    EXPECT_TRUE(scene::ReadPie(answer).Full());
}

}  // namespace
}  // namespace window_test
