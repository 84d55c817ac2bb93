// A whole round through the real window, as a player sees and plays it, and a press of
// Start that cuts a round short.

#include <gtest/gtest.h>

#include "RoundPlay.h"
#include "Scene.h"
#include "Timing.h"
#include "Waiting.h"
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
    const auto round = PlayRound(game, {.Countdown = Countdown(1), .FirstPress = true}, save);
    ASSERT_TRUE(round);
    const auto frame = SelectAnswer(game, *round, save);
    ASSERT_TRUE(frame);

    // Another window taking the focus leaves the round as it was, all the while.
    ASSERT_TRUE(game.ActivateOther(0ms));
    Shot away;
    const bool kept = HoldsFor(
        game, 1000ms,
        [&](const Shot& s) { return scene::TimeUpShown(s) && scene::ReadFrame(s) == frame; }, away);
    Save(away, "other-window-active");
    EXPECT_TRUE(kept) << "losing the focus cleared \"Time Up\" or the frame";

    // Coming back to the window clears "Time Up" and the frame at once; the answer stays.
    const auto asked = Clock::now();
    Allowance allowance(asked, AtOnceMargin);
    AskToActivate(TheDesktop(), game);
    const Seen back = WatchFor(game, asked, asked + 3s, [&](const Shot& s) {
        return scene::TimeUpHidden(s) && !scene::ReadFrame(s) &&
               s.Count(scene::FrameRows, scene::IsYellow) == 0 && scene::ReadPicture(s) &&
               scene::ReadPicture(s)->Ink == round->PictureInk;
    });
    ASSERT_TRUE(WaitUntil(5s, [&] { return game.Active(); })) << "the window was not activated";
    Save(back.At, "back-in-the-window");
    EXPECT_TRUE(back.Came) << "coming back must clear \"Time Up\" and the frame, and only them";
    ExpectAtOnce(back, "\"Time Up\" and the frame cleared by the activation", allowance);
}

// Start pressed again while a round counts down starts a new round, and the answer the
// old one had pending never comes: neither at its old time, when it would fall in the
// new round's countdown, nor when it would fall before the new round's cue. Each new
// round comes on its own time, with its own, shorter, countdown.
TEST_F(Round, StartDuringTheCountdownDropsThePendingAnswer) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";
    const SaveShot save = [this](const Shot& s, const std::string& name) { Save(s, name); };
    // The old answer would come well clear of the new round's steps.
    constexpr auto clear = 500ms;

    // Round 1, cut short 1.5 s into its countdown: its answer would come in round 2's.
    auto first = std::make_unique<RoundWatch>(
        game, RoundExpectation{.Countdown = Countdown(1), .FirstPress = true}, save);
    first->Cleared();
    ASSERT_TRUE(first->Cue());
    ASSERT_TRUE(first->CountsDownUntil(first->CueDue() + 1500ms)) << "round 1 did not count down";
    const Clock::time_point firstDue = first->AnswerDue();

    auto second =
        std::make_unique<RoundWatch>(game, RoundExpectation{.Countdown = Countdown(2)}, save);
    first.reset();
    ASSERT_TRUE(second->Cleared());
    ASSERT_TRUE(second->Cue());
    ASSERT_LT(firstDue + clear, second->AnswerDue()) << "the test's own times";
    EXPECT_TRUE(second->CountsDownUntil(firstDue + clear))
        << "round 1's answer came after Start had started round 2";

    // Round 2, cut short 250 ms before its answer: that answer would come before round
    // 3's cue.
    const Clock::time_point secondDue = second->AnswerDue();
    ASSERT_TRUE(second->CountsDownUntil(secondDue - 250ms)) << "round 2 did not count down";
    RoundWatch third(game, {.Countdown = Countdown(3)}, save);
    second.reset();
    ASSERT_TRUE(third.Cleared());
    ASSERT_LT(secondDue + clear, third.CueDue()) << "the test's own times";
    // Cue() watches every shot before the cue for "Time Up" and the pictures.
    ASSERT_TRUE(third.Cue());
    const auto round = third.Answer();
    ASSERT_TRUE(round);
}

}  // namespace
}  // namespace window_test
