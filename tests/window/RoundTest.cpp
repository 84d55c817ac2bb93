// A whole round through the real window, as a player sees and plays it.

#include <gtest/gtest.h>

#include "RoundPlay.h"
#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using Round = WindowFixture;

TEST_F(Round, FirstRoundFromStartToTheSelectedAnswer) {
    RunningGame& game = StartGame();
    const auto [ready, start] = game.WaitForShot(5s, [](const Shot& s) {
        return scene::PicturesAtStart(s) && scene::ReadPie(s).FirstQuarterOnly() &&
               scene::TimeUpHidden(s);
    });
    Save(start, "ready");
    ASSERT_TRUE(ready);

    const SaveShot save = [this](const Shot& s, const std::string& name) { Save(s, name); };
    const auto round = PlayRound(game, {.Countdown = 5750ms, .FirstPress = true}, save);
    ASSERT_TRUE(round);
    const auto frame = SelectAnswer(game, *round, save);
    ASSERT_TRUE(frame);

    // Another window taking the focus leaves the round as it was.
    ASSERT_TRUE(game.ActivateOther(1000ms));
    const Shot away = game.Take();
    Save(away, "other-window-active");
    EXPECT_TRUE(scene::TimeUpShown(away)) << "losing the focus cleared \"Time Up\"";
    EXPECT_EQ(scene::ReadFrame(away), frame) << "losing the focus cleared the frame";

    // Coming back to the window clears "Time Up" and the frame; the answer stays.
    ASSERT_TRUE(game.Activate());
    const auto [cleared, back] = game.WaitForShot(3s, [&](const Shot& s) {
        return scene::TimeUpHidden(s) && !scene::ReadFrame(s) &&
               s.Count(scene::FrameRows, scene::IsYellow) == 0 && scene::ReadPicture(s) &&
               scene::ReadPicture(s)->Ink == round->PictureInk;
    });
    Save(back, "back-in-the-window");
    EXPECT_TRUE(cleared) << "coming back must clear \"Time Up\" and the frame, and only them";
}

}  // namespace
}  // namespace window_test
