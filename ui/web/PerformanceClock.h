#pragma once

#include <emscripten.h>

#include <cmath>

#include "../Clock.h"

namespace ui::web {

// The page's monotonic clock, performance.now(): what its timers and animation frames
// are timed against too, to a fraction of a millisecond.
class PerformanceClock final : public Clock {
public:
    [[nodiscard]] Nanos Now() const override {
        return Nanos{static_cast<Nanos::rep>(std::llround(emscripten_get_now() * 1e6))};
    }
};

}  // namespace ui::web
