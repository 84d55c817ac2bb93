// Every return to the window, not just the first, clears the selection frame.

#include <gtest/gtest.h>

#include "Scene.h"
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

}  // namespace
}  // namespace window_test
