// The Start button from the keyboard, as a person uses it: it has the focus from the
// start, Space and Enter press it, once per press of a key however long the key is
// held, and Tab leaves the focus on it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Keyboard = WindowFixture;

// The instruction line is the title before the first round and the long instruction
// from then on.
constexpr int instructionWidth = 400;

bool StartScene(const Shot& s) {
    return scene::PicturesAtStart(s) && scene::InstructionWidth(s) < instructionWidth;
}

// A round has begun: the instruction, the board cleared of labels and pictures.
bool Waiting(const Shot& s) {
    return scene::InstructionWidth(s) > instructionWidth && scene::AllWhite(s, scene::LabelRows) &&
           scene::AllWhite(s, scene::PictureRows);
}

bool Cued(const Shot& s) {
    return scene::InstructionWidth(s) > instructionWidth && scene::ReadCue(s).has_value();
}

// Shots until `until`, whatever they show; whether every one held `holds`. The first
// that did not, or else the last, is left in `last`. A shot that cannot be taken (the
// window is gone), or a period without a single shot, holds nothing: "nothing changed"
// must not pass where there was nothing to watch.
template <class Holds>
bool HoldsUntil(RunningGame& game, Clock::time_point until, Holds holds, Shot& last) {
    bool held = true;
    int shots = 0;
    do {
        Shot shot = game.Take();
        if (!shot.Valid()) return false;
        ++shots;
        const bool ok = holds(shot);
        if (held) last = std::move(shot);
        held = held && ok;
    } while (Clock::now() < until);
    return held && shots > 0;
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

    game.Tap("Tab");
    ASSERT_TRUE(game.CatchUp());
    const Shot afterTab = game.Take();
    Save(afterTab, "after-tab");
    EXPECT_TRUE(StartScene(afterTab)) << "Tab presses nothing";

    game.Tap("space");
    const auto [waiting, waitingShot] = game.WaitForShot(3s, Waiting);
    Save(waitingShot, "space-waiting");
    ASSERT_TRUE(waiting) << "Space did not start a round";
    const auto [cued, cueShot] = game.WaitForShot(5s, Cued);
    Save(cueShot, "space-cue");
    ASSERT_TRUE(cued) << "no cue after Space";

    game.Tap("Return");
    const auto [again, againShot] = game.WaitForShot(3s, Waiting);
    Save(againShot, "enter-waiting");
    ASSERT_TRUE(again) << "Enter did not start a round";
    const auto [cuedAgain, cueAgainShot] = game.WaitForShot(5s, Cued);
    Save(cueAgainShot, "enter-cue");
    EXPECT_TRUE(cuedAgain) << "no cue after Enter";
}

// Enter presses as it goes down: its cue comes a second later while the key is still
// held, and no repeat starts the round again and hides it.
TEST_F(HeldKey, EnterPressesStartOnce) {
    RunningGame& game = Start();
    Shot last;
    const auto down = Clock::now();
    game.Key("Return", true);
    const auto [cued, cueShot] = game.WaitForShot(2500ms, Cued);
    Save(cueShot, "held-cue");
    const bool stays = cued && HoldsUntil(game, down + 3000ms, Cued, last);
    if (cued && !stays) Save(last, "held-cue-gone");
    game.Key("Return", false);
    ExpectRepeated("Enter held 3 s");
    ASSERT_TRUE(cued) << "no cue while Enter is held: its repeats started the round again";
    EXPECT_TRUE(stays) << "a repeat of the held Enter started another round";
    const bool released = HoldsUntil(game, Clock::now() + 1200ms, Cued, last);
    if (!released) Save(last, "released");
    EXPECT_TRUE(released) << "releasing Enter started another round";
}

// Space presses as it comes up: nothing happens while it is held, then one round.
TEST_F(HeldKey, SpacePressesStartOnceOnRelease) {
    RunningGame& game = Start();
    Shot last;
    game.Key("space", true);
    const bool untouched = HoldsUntil(game, Clock::now() + 2000ms, StartScene, last);
    Save(last, "held");
    game.Key("space", false);
    ExpectRepeated("Space held 2 s");
    EXPECT_TRUE(untouched) << "the button was pressed while Space was still held";
    const auto [waiting, waitingShot] = game.WaitForShot(3s, Waiting);
    Save(waitingShot, "released");
    ASSERT_TRUE(waiting) << "releasing Space did not start a round";
    const auto [cued, cueShot] = game.WaitForShot(5s, Cued);
    Save(cueShot, "cue");
    ASSERT_TRUE(cued) << "no cue after Space";
    const bool once = HoldsUntil(game, Clock::now() + 1500ms, Cued, last);
    if (!once) Save(last, "cue-gone");
    EXPECT_TRUE(once) << "a second round started after the held Space";
}

}  // namespace
}  // namespace window_test
