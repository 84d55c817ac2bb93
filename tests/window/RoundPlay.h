#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "RunningGame.h"
#include "Scene.h"
#include "Timing.h"

namespace window_test {

using SaveShot = std::function<void(const Shot&, const std::string&)>;

// Milliseconds from a press of Start to its cue.
inline constexpr std::chrono::milliseconds CueDelay{1000};

// From the cue to "Time Up" in round `n` of a launch: 250 ms shorter every round, from
// 5750 ms for the first down to 2500 ms, max(2500, 6000 - 250 n).
[[nodiscard]] std::chrono::milliseconds Countdown(int n);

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

// One press of Start followed as a player sees it, step by step, every difference
// reported through gtest. Each step is timed as the page's tests time the page: the cue
// is due CueDelay after the press and "Time Up" the countdown after the cue, never
// earlier (counted from a moment taken just before the press went out, which the
// program hears of later still); and no later than plain timers of the test, chained
// as the program chains its own and started at that same moment, woke, and the margins
// of Timing.h. What must not change between the steps is watched in every shot.
class RoundWatch {
public:
    // Presses Start, its plain timers started just before: a click on the button, or
    // `press` (a key, say) when given.
    RoundWatch(RunningGame& game, const RoundExpectation& expected, SaveShot save,
               const std::function<void()>& press = {});

    // The board cleared at once: both pictures and both labels gone, the instruction
    // up, no cue and no "Time Up". Whether it was.
    bool Cleared();
    // The cue, on time, on the side it names, the pie restarting empty; nothing when
    // none came.
    std::optional<scene::Cue> Cue();
    // Counts down until `until`: in every shot the cue as it came, no "Time Up", no
    // picture. Whether it did.
    bool CountsDownUntil(Clock::time_point until);
    // "Time Up" on time, with the answer's picture and a full pie; the round's answer,
    // or nothing when it could not be followed that far.
    std::optional<RoundSeen> Answer();

    // Just before the press went out.
    [[nodiscard]] Clock::time_point Pressed() const { return pressed_; }
    // When the cue and "Time Up" are due, at the earliest.
    [[nodiscard]] Clock::time_point CueDue() const { return pressed_ + CueDelay; }
    [[nodiscard]] Clock::time_point AnswerDue() const { return CueDue() + expected_.Countdown; }
    // When the last shot taken was, and what it showed.
    [[nodiscard]] const Shot& Last() const { return last_; }

private:
    RunningGame& game_;
    RoundExpectation expected_;
    SaveShot save_;
    Clock::time_point pressed_;
    // The allowance for clearing the board; the cue's plain timer, then the countdown's.
    std::unique_ptr<Allowance> clearing_;
    std::unique_ptr<ControlTimers> controls_;
    Shot last_;
    std::optional<scene::Cue> cue_;
    // When each step came, as far as the shots tell: after the first, before the second.
    std::optional<std::pair<long, long>> clearedAt_, cueAt_;
};

// Presses Start and follows the round through to its answer; the round's answer, or
// nothing when it could not be followed that far.
std::optional<RoundSeen> PlayRound(RunningGame& game, const RoundExpectation& expected,
                                   const SaveShot& save);

// Clicks the answer's picture and checks the frame that comes up behind it, at once; the
// frame, or nothing when none came.
std::optional<QRect> SelectAnswer(RunningGame& game, const RoundSeen& round, const SaveShot& save);

}  // namespace window_test
