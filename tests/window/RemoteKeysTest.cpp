// A presenter remote, as a teacher walking the room uses it: its "next" and "back"
// (PageDown and PageUp, or Right and Left on some remotes) press Start wherever the
// focus is, once per press of a key however long it is held, each press of a quick
// double-click as one; B and "." (black the screen) press nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "RoundPlay.h"
#include "Scene.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using RemoteKeys = WindowFixture;

constexpr int instructionWidth = 400;

bool StartScene(const Shot& s) {
    return scene::PicturesAtStart(s) && scene::InstructionWidth(s) < instructionWidth;
}

// Each key a round of its own, timed from its press as a click's round is; round n's
// countdown tells that no key pressed twice or not at all.
TEST_F(RemoteKeys, NextAndBackPressStartAndTheBlackingKeysNothing) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, StartScene).first) << "the scene was not drawn";
    // Tab first: the remote's keys press Start from wherever the focus went.
    game.Tap("Tab");
    const char* keys[] = {"Next", "Prior", "Right", "Left"};
    int n = 0;
    for (const char* key : keys) {
        ++n;
        SCOPED_TRACE(key);
        RoundWatch round(
            game, {.Countdown = Countdown(n), .FirstPress = n == 1},
            [this, key](const Shot& s, const std::string& name) {
                Save(s, std::string(key) + "-" + name);
            },
            [&] { game.Tap(key); });
        ASSERT_TRUE(round.Cleared()) << key << " did not start a round";
        ASSERT_TRUE(round.Cue()) << "no cue after " << key;
        if (n < 4) continue;
        // The last round counts down through B and "." to its answer on time: neither
        // started another round, and the program is still there to answer.
        game.Tap("b");
        game.Tap("period");
        ASSERT_TRUE(round.CountsDownUntil(round.Pressed() + 1000ms + 1500ms))
            << "B or \".\" pressed Start";
        EXPECT_TRUE(round.Answer()) << "no answer after B and \".\"";
    }
}

// A remote's double-click: two presses and releases in one burst, the second press
// before the program has seen the first. Two presses: the round that plays is the
// second, its countdown 250 ms shorter than the first's.
TEST_F(RemoteKeys, ADoubleClicksBurstIsTwoPresses) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, StartScene).first) << "the scene was not drawn";
    XConnection& x = TheDesktop().X();
    x.WatchKeys(game.Client());
    RoundWatch round(
        game, {.Countdown = Countdown(2), .FirstPress = true},
        [this](const Shot& s, const std::string& name) { Save(s, "burst-" + name); },
        [&] {
            x.Key("Next", true);
            x.Key("Next", false);
            x.Key("Next", true);
            x.Key("Next", false);
            x.Flush();
        });
    ASSERT_TRUE(round.Cleared()) << "the burst did not start a round";
    ASSERT_TRUE(round.Cue()) << "no cue after the burst";
    EXPECT_TRUE(round.Answer()) << "the burst did not press Start exactly twice";
    EXPECT_EQ(x.KeyPresses(), 2) << "the window did not get both presses";
    // And the next press is the third.
    RoundWatch next(
        game, {.Countdown = Countdown(3)},
        [this](const Shot& s, const std::string& name) { Save(s, "after-burst-" + name); },
        [&] { game.Tap("Next"); });
    ASSERT_TRUE(next.Cleared());
    ASSERT_TRUE(next.Cue());
    EXPECT_TRUE(next.Answer()) << "the press after the burst was not the third";
}

// The first press the moment the window is up and has the focus, its first frame
// and activation maybe not yet done: one round, neither lost nor pressed twice.
TEST_F(RemoteKeys, APressAsTheWindowComesUpIsOnePress) {
    RunningGame& game = StartGame();
    RoundWatch round(
        game, {.Countdown = Countdown(1), .FirstPress = true},
        [this](const Shot& s, const std::string& name) { Save(s, "at-once-" + name); },
        [&] { game.Tap("Next"); });
    ASSERT_TRUE(round.Cleared()) << "the press as the window came up started no round";
    ASSERT_TRUE(round.Cue()) << "no cue after the press as the window came up";
    EXPECT_TRUE(round.Answer()) << "the press as the window came up was not one press";
}

// A held PageDown presses as it goes down, once: its round counts down to its answer
// on time while the server repeats the key.
TEST_F(RemoteKeys, AHeldPageDownPressesOnce) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, StartScene).first) << "the scene was not drawn";
    XConnection& x = TheDesktop().X();
    x.SetAutoRepeat(true);
    ASSERT_TRUE(x.AutoRepeat()) << "the server does not repeat held keys";
    x.WatchKeys(game.Client());
    RoundWatch round(
        game, {.Countdown = Countdown(1), .FirstPress = true},
        [this](const Shot& s, const std::string& name) { Save(s, "held-" + name); },
        [&] { game.Key("Next", true); });
    round.Cleared();
    const bool cued = round.Cue().has_value();
    const bool stays = cued && round.CountsDownUntil(round.Pressed() + 3000ms);
    game.Key("Next", false);
    const int presses = x.KeyPresses();
    std::printf("PageDown held 3 s: %d presses reached the window\n", presses);
    EXPECT_GT(presses, 5) << "the held key did not repeat: the test shows nothing";
    ASSERT_TRUE(cued) << "no cue while PageDown is held: its repeats started the round again";
    EXPECT_TRUE(stays) << "a repeat of the held PageDown started another round";
    EXPECT_TRUE(round.Answer()) << "no answer on time after the held PageDown";
}

}  // namespace
}  // namespace window_test
