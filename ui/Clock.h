#pragma once

#include <chrono>

namespace ui {

using Nanos = std::chrono::nanoseconds;

// Where timers and animations read the time. Hosts supply the steady clock of the
// machine; tests supply a clock they move by hand, so a whole round runs in microseconds.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual Nanos Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    [[nodiscard]] Nanos Now() const override {
        return std::chrono::duration_cast<Nanos>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

}  // namespace ui
