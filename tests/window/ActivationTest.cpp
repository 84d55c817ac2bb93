// Every return to the window, not just the first, clears the selection frame and
// "Time Up", and fills a running pie at once; the round goes on at its own pace; a
// click that brings the window back counts after the return, not before it; and a
// window brought back from minimised is back where it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "RoundPlay.h"
#include "Scene.h"
#include "Timing.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using Activation = WindowFixture;

// How long another window keeps the focus before the window gets it back, as a person
// would: Qt counts a focus that comes back within 100 ms as never gone.
constexpr auto away = 300ms;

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

        // Leaving the window leaves the frame be, all the while: only coming back clears it.
        ASSERT_TRUE(game.ActivateOther(0ms));
        Shot awayShot;
        const bool kept = HoldsFor(game, away, framedAround, awayShot);
        Save(awayShot, "other-window-active-" + n);
        EXPECT_TRUE(kept) << "the frame stays while another window is active";

        const auto asked = Clock::now();
        Allowance allowance(asked, AtOnceMargin);
        AskToActivate(TheDesktop(), game);
        const Seen back = WatchFor(game, asked, asked + 3s, [&](const Shot& s) {
            return !scene::ReadFrame(s) && scene::PicturesAtStart(s);
        });
        ASSERT_TRUE(WaitUntil(5s, [&] { return game.Active(); })) << "the window was not activated";
        Save(back.At, "back-" + n);
        EXPECT_TRUE(back.Came) << "coming back to the window clears the frame";
        ExpectAtOnce(back, "the frame cleared by coming back", allowance);
    }
}

TEST_F(Activation, ReturningDuringTheCountdownFillsThePieAtOnceAndTheAnswerStillComesOnTime) {
    // The first round: the cue a second after the press, the answer 5750 ms after the
    // cue. The answer may come later than that, never earlier, and no later than a plain
    // timer of the test chained the same way from the press.
    const auto countdown = Countdown(1);
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";

    const auto pressed = Clock::now();
    ControlTimers controls(pressed, {CueDelay, countdown});
    game.Click(scene::StartButton.center());
    // The instruction changes with the press: the hand labels seen before it are no cue.
    const auto [cued, cueShot] = game.WaitForShot(5s, [](const Shot& s) {
        return scene::InstructionWidth(s) > 400 && scene::ReadCue(s) && !scene::ReadPie(s).Full() &&
               scene::TimeUpHidden(s);
    });
    Save(cueShot, "cue");
    ASSERT_TRUE(cued) << "no cue after Start";
    const scene::Side cuedSide = scene::ReadCue(cueShot)->Says;

    const QRect cueInk = scene::ReadCue(cueShot)->Ink;
    // Counting down: the cue as it came, no "Time Up", no picture.
    auto countingDown = [&](const Shot& s) {
        const auto cue = scene::ReadCue(s);
        return cue && cue->Ink == cueInk && scene::TimeUpHidden(s) &&
               scene::AllWhite(s, scene::PictureRows);
    };

    // Leaving the window fills nothing, all the while another window is active.
    ASSERT_TRUE(game.ActivateOther(0ms));
    Shot awayShot;
    const bool kept = HoldsFor(
        game, away, [&](const Shot& s) { return countingDown(s) && !scene::ReadPie(s).Full(); },
        awayShot);
    Save(awayShot, "other-window-active");
    EXPECT_TRUE(kept) << "leaving the window filled the pie or changed the round";

    // Coming back fills the pie at once: by itself it would take seconds more.
    const auto asked = Clock::now();
    Allowance allowance(asked, AtOnceMargin);
    AskToActivate(TheDesktop(), game);
    const Seen full = WatchFor(game, asked, asked + 3s, [](const Shot& s) {
        return scene::ReadPie(s).Full() && scene::TimeUpHidden(s);
    });
    ASSERT_TRUE(WaitUntil(5s, [&] { return game.Active(); })) << "the window was not activated";
    Save(full.At, "back-in-the-window");
    ASSERT_TRUE(full.Came) << "coming back did not fill the pie";
    ExpectAtOnce(full, "the pie filled by coming back", allowance);
    EXPECT_TRUE(countingDown(full.At)) << "the cue stays and no answer comes yet";

    // The answer on its own time all the same, the pie full and the cue as it was until
    // then.
    const Seen answer = WatchFor(
        game, full.At.Taken(), pressed + CueDelay + countdown + 3s,
        [](const Shot& s) { return scene::TimeUpShown(s) && scene::ReadPicture(s); },
        [&](const Shot& s) { return countingDown(s) && scene::ReadPie(s).Full(); });
    Save(answer.At, "answer");
    if (!answer.Held) Save(answer.Broke, "before-the-answer");
    EXPECT_TRUE(answer.Held) << "the round changed before its answer";
    ASSERT_TRUE(answer.Came) << "the answer never came after coming back";
    std::printf("Answer %ld-%ld ms after the press, due after %ld ms, a plain timer %ld ms\n",
                Ms(answer.NotYet - pressed), Ms(answer.By - pressed), Ms(CueDelay + countdown),
                Ms(controls.Woke(1) - pressed));
    ExpectOnTime(answer, "the answer", pressed, pressed + CueDelay + countdown, controls.Woke(1),
                 DeadlineMargin);
    EXPECT_EQ(scene::ReadPicture(answer.At)->Raised, cuedSide) << "the answer shows the cued hand";
    EXPECT_TRUE(scene::ReadPie(answer.At).Full());
}

// How the click on a picture of an inactive window and the window's activation reach
// the program.
enum class Return {
    // The click alone: the window manager, holding the button, activates the window it
    // lands on before it lets the press through.
    ByTheClick,
    // A taskbar asks for the window just before the click lands.
    ByTaskbarThenClick,
    // A click the window manager lets straight through, as it binds no click with
    // Shift held: the press and release reach the program first, and the activation
    // follows when the program asks for it.
    ByAnUnboundClick,
};

const char* Name(Return r) {
    switch (r) {
        case Return::ByTheClick:
            return "the click";
        case Return::ByTaskbarThenClick:
            return "taskbar then click";
        case Return::ByAnUnboundClick:
            break;
    }
    return "unbound click";
}

// As on Windows, a click on a picture of an inactive window first activates the window
// (clearing "Time Up" and any frame), then frames the picture; the frame stays, in
// whichever order the click and the activation reach the program.
TEST_F(Activation, AClickOnAPictureOfAnInactiveWindowActivatesItThenFramesThePicture) {
    RunningGame& game = StartGame();
    XConnection& x = TheDesktop().X();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";

    for (const Return way :
         {Return::ByTheClick, Return::ByTaskbarThenClick, Return::ByAnUnboundClick}) {
        SCOPED_TRACE(Name(way));
        std::string name = Name(way);
        std::replace(name.begin(), name.end(), ' ', '-');
        game.Click(scene::StartButton.center());
        const auto [answered, answer] = game.WaitForShot(15s, [](const Shot& s) {
            return scene::TimeUpShown(s) && scene::ReadPicture(s) && !scene::ReadFrame(s);
        });
        Save(answer, name + "-answer");
        ASSERT_TRUE(answered) << "no answer came";
        const QRect ink = scene::ReadPicture(answer)->Ink;

        ASSERT_TRUE(game.ActivateOther());
        ASSERT_FALSE(game.Active());
        switch (way) {
            case Return::ByTheClick:
                game.Click(ink.center());
                break;
            case Return::ByTaskbarThenClick:
                // Source 2, a pager; time 0, now. Nothing waits for it: the click follows
                // at once.
                x.SendToRoot(game.Client(), "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
                game.Click(ink.center());
                break;
            case Return::ByAnUnboundClick:
                x.Key("Shift_L", true);
                game.Click(ink.center());
                x.Key("Shift_L", false);
                break;
        }
        // On a click the window manager let through, Wine activates the window among its
        // own, as Windows would, and leaves the window manager's focus where it was:
        // only the scene tells of the activation there.
        if (way != Return::ByAnUnboundClick ||
            TheLauncher().ClickActivationReachesWindowManager()) {
            ASSERT_TRUE(WaitUntil(5s, [&] { return game.Active(); }))
                << "the window was not activated";
        }
        // Everything the click and the activation brought has reached the program.
        ASSERT_TRUE(game.CatchUp());
        ASSERT_TRUE(game.Ping());

        auto activatedAndFramed = [&](const Shot& s) {
            const auto frame = scene::ReadFrame(s);
            return scene::TimeUpHidden(s) && frame && scene::FrameAround(s, *frame, ink);
        };
        const auto [framed, framedShot] = game.WaitForShot(3s, activatedAndFramed);
        Save(framedShot, name + "-clicked");
        EXPECT_TRUE(framed) << "the activation must clear \"Time Up\" and the click frame the "
                               "picture";
        // An activation handled after the click would take the frame away again.
        Shot later;
        const bool stayed = HoldsFor(game, 500ms, activatedAndFramed, later);
        Save(later, name + "-a-moment-later");
        EXPECT_TRUE(stayed) << "the frame did not stay";
    }
}

// The focus goes to another window and a click lands on a picture at once, before the
// program could have been told that the focus went; the focus comes back only later.
// The click still comes after an activation, and the focus's return takes nothing away.
TEST_F(Activation, AClickJustAsTheFocusLeavesCountsAfterAnActivation) {
    RunningGame& game = StartGame();
    XConnection& x = TheDesktop().X();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";
    game.Click(scene::StartButton.center());
    const auto [answered, answer] = game.WaitForShot(15s, [](const Shot& s) {
        return scene::TimeUpShown(s) && scene::ReadPicture(s) && !scene::ReadFrame(s);
    });
    Save(answer, "answer");
    ASSERT_TRUE(answered) << "no answer came";
    const QRect ink = scene::ReadPicture(answer)->Ink;

    // On one connection, one request after the other: the server tells the program of
    // the lost focus, then of the press and the release, with nothing in between. With
    // Shift held the window manager binds nothing to the click and leaves the focus be.
    x.SetInputFocus(TheDesktop().Other());
    x.Key("Shift_L", true);
    game.Click(ink.center());
    x.Key("Shift_L", false);
    ASSERT_TRUE(game.CatchUp());
    auto activatedAndFramed = [&](const Shot& s) {
        const auto frame = scene::ReadFrame(s);
        return scene::TimeUpHidden(s) && frame && scene::FrameAround(s, *frame, ink);
    };
    const auto [framed, clicked] = game.WaitForShot(3s, activatedAndFramed);
    Save(clicked, "clicked");
    EXPECT_TRUE(framed)
        << "the click must come after an activation: \"Time Up\" gone, the picture framed";

    Shot before;
    const bool stayed = HoldsFor(game, away, activatedAndFramed, before);
    Save(before, "focus-away");
    EXPECT_TRUE(stayed) << "the frame did not stay while the focus was away";
    ASSERT_TRUE(TheDesktop().Activate(game.Client())) << "the window could not be activated";
    ASSERT_TRUE(game.CatchUp());
    Shot back;
    const bool kept = HoldsFor(game, 500ms, activatedAndFramed, back);
    Save(back, "focus-back");
    EXPECT_TRUE(kept) << "the focus's return took the frame away";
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
