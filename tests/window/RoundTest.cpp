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
    SelectAnswer(game, *round, save);

    // Coming back to the window clears "Time Up" and the frame; the answer stays.
    ASSERT_TRUE(game.ActivateOther());
    ASSERT_TRUE(game.Activate());
    const auto [cleared, back] = game.WaitForShot(3s, [&](const Shot& s) {
        return scene::TimeUpHidden(s) && !scene::ReadFrame(s) && scene::ReadPicture(s) &&
               scene::ReadPicture(s)->Ink == round->PictureInk;
    });
    Save(back, "back-in-the-window");
    EXPECT_TRUE(cleared) << "coming back must clear \"Time Up\" and the frame, and only them";
}

}  // namespace
}  // namespace window_test
