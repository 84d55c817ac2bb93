#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "RunningGame.h"
#include "Scene.h"

namespace window_test {

using SaveShot = std::function<void(const Shot&, const std::string&)>;

// What one press of Start should lead to.
struct RoundExpectation {
    // From the cue to "Time Up", for this press.
    std::chrono::milliseconds Countdown{5750};
    // The very first press finds the pie as the design left it, and so leaves it empty.
    bool FirstPress = false;
};

// What a round showed at its end.
struct RoundSeen {
    scene::Side Side = scene::Side::Left;
    QRect PictureInk;
    QRect CueInk;
};

// Presses Start and follows the round through to its answer as a player sees it,
// reporting every difference through gtest; the round's answer, or nothing when it
// could not be followed that far. Times are checked in generous windows: they tell
// that a step happens and in what order, not how precisely.
std::optional<RoundSeen> PlayRound(RunningGame& game, const RoundExpectation& expected,
                                   const SaveShot& save);

// Clicks the answer's picture and checks the frame that comes up behind it; the frame,
// or nothing when none came.
std::optional<QRect> SelectAnswer(RunningGame& game, const RoundSeen& round, const SaveShot& save);

}  // namespace window_test
