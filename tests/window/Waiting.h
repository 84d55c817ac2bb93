#pragma once

#include <chrono>
#include <thread>

#include "Shot.h"

namespace window_test {

// Polls `condition` every few milliseconds until it holds or `timeout` has passed;
// whether it held.
template <class Condition>
bool WaitUntil(std::chrono::milliseconds timeout, Condition condition,
               std::chrono::milliseconds every = std::chrono::milliseconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(every);
    }
}

// A "nothing changed" check: shots of `game` one after the other until `until`,
// whatever they show; whether every one held `holds`. The first that did not, or else
// the last, is left in `last`. A shot that cannot be taken (the window is gone), or a
// period without a single shot, holds nothing: "nothing changed" must not pass where
// there was nothing to watch. At least one shot is taken, even when `until` has passed.
template <class Game, class Holds>
bool HoldsUntil(Game& game, std::chrono::steady_clock::time_point until, Holds holds, Shot& last) {
    bool held = true;
    int shots = 0;
    do {
        Shot shot = game.Take();
        if (!shot.Valid()) return false;
        ++shots;
        const bool ok = holds(shot);
        if (held) last = std::move(shot);
        held = held && ok;
    } while (std::chrono::steady_clock::now() < until);
    return held && shots > 0;
}

// The same for `period` from now.
template <class Game, class Holds>
bool HoldsFor(Game& game, std::chrono::milliseconds period, Holds holds, Shot& last) {
    return HoldsUntil(game, std::chrono::steady_clock::now() + period, holds, last);
}

}  // namespace window_test
