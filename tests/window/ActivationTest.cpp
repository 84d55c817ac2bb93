// Every return to the window, not just the first, clears the selection frame; and a
// window brought back from minimised is back where it was.

#include <gtest/gtest.h>

#include <thread>

#include "Scene.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using Activation = WindowFixture;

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

// Minimised and brought back at once, as by a taskbar button clicked twice in a hurry.
// The window manager animates the frame both ways, a step every 60th of a second; the
// restore comes a little later each time, so that it lands before, on and after each of
// the first steps of the minimising animation. Each time the window is back where it
// was and stays there.
TEST_F(Activation, RestoredRightAfterMinimisingTheWindowIsBackWhereItWas) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first);
    const auto place = game.ClientRect();
    ASSERT_TRUE(place);

    for (int delay = 0; delay <= 40; delay += 2) {
        SCOPED_TRACE("restored " + std::to_string(delay) + " ms after minimising");
        ASSERT_TRUE(game.Iconify());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ASSERT_TRUE(game.Activate()) << "the window did not come back from minimised";
        EXPECT_EQ(game.ClientRect(), place);
        // Watched for longer than either animation takes.
        const bool moved = WaitUntil(
            250ms, [&] { return game.ClientRect() != place; }, 1ms);
        EXPECT_FALSE(moved) << "the window moved after it had come back";
    }
}

}  // namespace
}  // namespace window_test
