// The Start button from the keyboard, as a person uses it: it has the focus from the
// start, Space and Enter press it, once per press of a key however long the key is
// held, and Tab leaves the focus on it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "Launcher.h"
#include "RoundPlay.h"
#include "Scene.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using Keyboard = WindowFixture;

// The instruction line is the title before the first round and the long instruction
// from then on.
constexpr int instructionWidth = 400;

bool StartScene(const Shot& s) {
    return scene::PicturesAtStart(s) && scene::InstructionWidth(s) < instructionWidth;
}

// The program on a desktop whose server repeats held keys, with the key presses its
// window gets counted.
class HeldKey : public WindowFixture {
protected:
    RunningGame& Start() {
        RunningGame& game = StartGame();
        EXPECT_TRUE(game.WaitForShot(5s, StartScene).first) << "the scene was not drawn";
        XConnection& x = TheDesktop().X();
        x.SetAutoRepeat(true);
        EXPECT_TRUE(x.AutoRepeat()) << "the server does not repeat held keys";
        x.WatchKeys(game.Client());
        return game;
    }
    // The press and its repeats: a key held this long repeats many times.
    void ExpectRepeated(const char* key) {
        const int presses = TheDesktop().X().KeyPresses();
        std::printf("%s: %d presses reached the window\n", key, presses);
        EXPECT_GT(presses, 5) << "the held key did not repeat: the test shows nothing";
    }
};

TEST_F(Keyboard, SpaceAndEnterPressStartAndTabKeepsTheFocusOnIt) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, StartScene).first) << "the scene was not drawn";

    // Watched for longer than a press would take to bring its cue.
    game.Tap("Tab");
    ASSERT_TRUE(game.CatchUp());
    Shot afterTab;
    const bool untouched = HoldsFor(game, 1500ms, StartScene, afterTab);
    Save(afterTab, "after-tab");
    EXPECT_TRUE(untouched) << "Tab presses nothing";

    // Each press as a click would: the board cleared at once, the cue a second later.
    RoundWatch bySpace(
        game, {.Countdown = Countdown(1), .FirstPress = true},
        [this](const Shot& s, const std::string& name) { Save(s, "space-" + name); },
        [&] { game.Tap("space"); });
    ASSERT_TRUE(bySpace.Cleared()) << "Space did not start a round";
    ASSERT_TRUE(bySpace.Cue()) << "no cue after Space";

    RoundWatch byEnter(
        game, {.Countdown = Countdown(2)},
        [this](const Shot& s, const std::string& name) { Save(s, "enter-" + name); },
        [&] { game.Tap("Return"); });
    ASSERT_TRUE(byEnter.Cleared()) << "Enter did not start a round";
    EXPECT_TRUE(byEnter.Cue()) << "no cue after Enter";
}

// Enter presses as it goes down: its cue comes a second later while the key is still
// held, and no repeat starts the round again and hides it.
TEST_F(HeldKey, EnterPressesStartOnce) {
    RunningGame& game = Start();
    RoundWatch round(
        game, {.Countdown = Countdown(1), .FirstPress = true},
        [this](const Shot& s, const std::string& name) { Save(s, "held-" + name); },
        [&] { game.Key("Return", true); });
    round.Cleared();
    // On time: a repeat that pressed again would bring it later, or never.
    const bool cued = round.Cue().has_value();
    const bool stays = cued && round.CountsDownUntil(round.Pressed() + 3000ms);
    game.Key("Return", false);
    ExpectRepeated("Enter held 3 s");
    ASSERT_TRUE(cued) << "no cue while Enter is held: its repeats started the round again";
    EXPECT_TRUE(stays) << "a repeat of the held Enter started another round";
    const bool released = round.CountsDownUntil(Clock::now() + 1200ms);
    EXPECT_TRUE(released) << "releasing Enter started another round";
}

// Space presses as it comes up: nothing happens while it is held, then one round.
TEST_F(HeldKey, SpacePressesStartOnceOnRelease) {
    RunningGame& game = Start();
    Shot last;
    game.Key("space", true);
    const bool untouched = HoldsUntil(game, Clock::now() + 2000ms, StartScene, last);
    Save(last, "held");
    // The release presses, as a click would: the board cleared at once, the cue a
    // second later.
    RoundWatch round(
        game, {.Countdown = Countdown(1), .FirstPress = true},
        [this](const Shot& s, const std::string& name) { Save(s, "released-" + name); },
        [&] { game.Key("space", false); });
    ExpectRepeated("Space held 2 s");
    EXPECT_TRUE(untouched) << "the button was pressed while Space was still held";
    ASSERT_TRUE(round.Cleared()) << "releasing Space did not start a round";
    ASSERT_TRUE(round.Cue()) << "no cue after Space";
    const bool once = round.CountsDownUntil(Clock::now() + 1500ms);
    EXPECT_TRUE(once) << "a second round started after the held Space";
}

// The dotted focus rectangle Windows draws inside a focused push button: a row of
// alternate dark pixels in the band between the button's edge and its text. The
// button's face there is otherwise plain.
bool FocusRectangleShown(const Shot& s) {
    const QRect& b = scene::StartButton;
    const QRect band(b.left() + 20, b.top() + 2, b.width() - 40, 12);
    for (int y = band.top(); y <= band.bottom(); ++y) {
        const int dark =
            s.Count(QRect(band.left(), y, band.width(), 1), [](QRgb c) { return qGray(c) < 128; });
        if (dark > band.width() / 3) return true;
    }
    return false;
}

using WindowsFocusCue = WindowFixture;

// As a Windows push button shows it: no focus rectangle while only the mouse has been
// used in the window, one as soon as a key has.
TEST_F(WindowsFocusCue, HiddenAfterAMouseStartShownOnceAKeyIsUsed) {
    ASSERT_EQ(TheLauncher().Name(), "wine") << "Windows' rule: Qt's style shows the focus always";
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, StartScene).first) << "the scene was not drawn";
    RoundWatch round(game, {.Countdown = Countdown(1), .FirstPress = true},
                     [this](const Shot& s, const std::string& name) { Save(s, "mouse-" + name); });
    ASSERT_TRUE(round.Cleared()) << "the click did not start a round";
    ASSERT_TRUE(round.Cue()) << "no cue after the click";
    const Shot byMouse = round.Last();
    Save(byMouse, "mouse-start");
    EXPECT_FALSE(FocusRectangleShown(byMouse)) << "the focus shows after a start by mouse alone";
    game.Tap("Tab");
    const auto [shown, afterKey] = game.WaitForShot(2s, FocusRectangleShown);
    Save(afterKey, "after-tab");
    EXPECT_TRUE(shown) << "no focus rectangle once a key was used";
}

}  // namespace
}  // namespace window_test
