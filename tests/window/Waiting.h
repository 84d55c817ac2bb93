#pragma once

#include <chrono>
#include <thread>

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

}  // namespace window_test
