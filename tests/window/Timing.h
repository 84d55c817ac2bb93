#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RunningGame.h"
#include "Shot.h"

// The real-time bounds of the window tests, as the page's tests hold the page to them.
// Nothing a right program shows comes before it is due, so the lower bound is strict:
// from the moment taken just before the test's input went out (the program hears of it
// later still), with no allowance at all. The upper bound is a plain timer of the same
// delay, started by the test at that same moment in the same run: a busy machine makes
// both late alike, and only what the program adds beyond it, past a stated margin,
// fails. The screenshots tell a change to within their own period, 15 to 20 ms here:
// a program early by less than that may pass one round, never by more.
namespace window_test {

using Clock = std::chrono::steady_clock;

[[nodiscard]] inline long Ms(Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// The sanitized build (address and undefined-behaviour sanitizers, no optimisation),
// the program and these tests alike, paints and takes its shots about three times
// slower than the release build; its margins below are as many times wider.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int SanitizedSlowdown = 3;
#else
inline constexpr int SanitizedSlowdown = 1;
#endif

// What a right program may add to a plain timer of the test, besides the screenshots'
// own period (which `Seen` measures, below, and each check takes off):
// - to a deadline of its own (the cue, the answer): its input reaching it through the
//   server and the window manager (which holds each press until it has looked at it),
//   its paint, and that paint reaching the screen. A frame or two of a 60 Hz screen:
//   the programs take a few milliseconds for a paint, Wine's the longest
//   (docs/performance.md, "on screen"), and the click a millisecond or two to arrive.
//   Three frames, not two: the X server paints nothing of the program's while it reads
//   out one of the test's own shots (15 to 20 ms), and on a two-processor machine the
//   test, the server and the program take turns. A program late by 100 ms still fails.
inline constexpr std::chrono::milliseconds DeadlineMargin{50 * SanitizedSlowdown};
// - to something it does at once on an input (the board cleared at the press, the frame
//   at a click, the pie filled and "Time Up" hidden at an activation): the same path,
//   with no timer of its own in between. The same three frames.
inline constexpr std::chrono::milliseconds AtOnceMargin{50 * SanitizedSlowdown};
// - to ending on a close request: the window manager passing it on, the program taking
//   its window down and ending, and the end reaching the test, which looks every 2 ms.
//   The programs end 10 to 20 ms after the request here, the Windows one under Wine
//   too: five times that. The sanitized program ends 40 to 100 ms after it, as
//   LeakSanitizer goes through all its memory on the way out: three times that.
inline constexpr std::chrono::milliseconds ExitMargin{SanitizedSlowdown > 1 ? 300 : 100};
// The screenshots are too far apart to time anything when the last one without a
// change and the first with it are further apart than this: a shot of the window takes
// 15 to 20 ms here, under Wine too.
inline constexpr std::chrono::milliseconds LongestShotGap{250 * SanitizedSlowdown};

// Plain timers of the test beside the program's, chained as the program chains its
// own: the first goes off `delays[0]` after `from`, each next one that much after the
// one before it woke. How late each woke is how late this machine, right then, wakes a
// timer of a process that sleeps.
class ControlTimers {
public:
    ControlTimers(Clock::time_point from, std::vector<Clock::duration> delays);
    ~ControlTimers();
    ControlTimers(const ControlTimers&) = delete;
    ControlTimers& operator=(const ControlTimers&) = delete;

    // When the timer `i` was due, from `from` and the delays alone.
    [[nodiscard]] Clock::time_point Due(size_t i) const;
    // When it woke; waits for it.
    [[nodiscard]] Clock::time_point Woke(size_t i);
    // How late it woke, never less than nothing.
    [[nodiscard]] Clock::duration Lateness(size_t i);

private:
    void Run();

    Clock::time_point from_;
    std::vector<Clock::duration> delays_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Clock::time_point> woke_;
    bool stop_ = false;
    std::thread thread_;
};

// A plain timer of the test that goes off `margin` after `asked`, the moment an input
// went out, for what a right program does at once on it: how long that may take on
// this machine right now. Started with the input, it is as late as the machine makes a
// sleeping process's timers during that very time.
class Allowance {
public:
    Allowance(Clock::time_point asked, std::chrono::milliseconds margin)
        : asked_(asked), margin_(margin), timer_(asked, {margin}) {}
    [[nodiscard]] Clock::time_point Asked() const { return asked_; }
    [[nodiscard]] std::chrono::milliseconds Margin() const { return margin_; }
    // When it went off: never before `asked` and the margin.
    [[nodiscard]] Clock::time_point Ends() { return std::max(timer_.Woke(0), asked_ + margin_); }

private:
    Clock::time_point asked_;
    std::chrono::milliseconds margin_;
    ControlTimers timer_;
};

// When something came on screen, as far as the shots tell: after `NotYet`, when the last
// shot that did not show it was taken (its picture was read off the server after that),
// and before `By`, when the first one that did was in hand.
struct Seen {
    bool Came = false;
    // The first shot that showed it; the last one taken when none did.
    Shot At;
    Clock::time_point NotYet{};
    Clock::time_point By{};
    // Whether every shot before the one that showed it held what the watch asked to
    // hold meanwhile; the first that did not, if any.
    bool Held = true;
    Shot Broke;
};

// Takes shots until one satisfies `shows`, or until `deadline`. `notYet` is the last
// moment known not to show it yet (a shot before, or the input that brings it); every
// shot taken on the way that does not show it must hold `meanwhile`.
template <class Shows, class Meanwhile>
Seen WatchFor(RunningGame& game, Clock::time_point notYet, Clock::time_point deadline, Shows shows,
              Meanwhile meanwhile) {
    Seen seen;
    seen.NotYet = notYet;
    for (;;) {
        const auto taken = Clock::now();
        Shot shot = game.Take();
        const auto inHand = Clock::now();
        if (shot.Valid()) {
            if (shows(shot)) {
                seen.Came = true;
                seen.By = inHand;
                seen.At = std::move(shot);
                return seen;
            }
            if (seen.Held && !meanwhile(shot)) {
                seen.Held = false;
                seen.Broke = shot;
            }
            seen.NotYet = taken;
            seen.At = std::move(shot);
        }
        if (inHand >= deadline) return seen;
    }
}

template <class Shows>
Seen WatchFor(RunningGame& game, Clock::time_point notYet, Clock::time_point deadline,
              Shows shows) {
    return WatchFor(game, notYet, deadline, shows, [](const Shot&) { return true; });
}

// Expects `seen` to have come on time: `what`, due at `due` and never shown before it by
// a right program, was in a shot no earlier than `due`, and was not yet on screen in
// none later than `control` (a plain timer of the same delay woke then; `due` if it woke
// early) and `margin`. `origin` is what the times of the messages count from.
void ExpectOnTime(const Seen& seen, const std::string& what, Clock::time_point origin,
                  Clock::time_point due, Clock::time_point control,
                  std::chrono::milliseconds margin);

// Asks the window manager to activate the game's window, as a taskbar does, and returns
// at once, without waiting for it to be done: the shots that time what the activation
// brings go on meanwhile. (Under Wine the program's own thread takes the focus: waiting
// for it would leave a slow activation untimed.)
void AskToActivate(Desktop& desktop, const RunningGame& game);

// Expects `seen`, brought by the input `allowance` was started with, on screen at once:
// not yet on screen in no shot taken after `allowance` went off.
void ExpectAtOnce(const Seen& seen, const std::string& what, Allowance& allowance);

}  // namespace window_test
