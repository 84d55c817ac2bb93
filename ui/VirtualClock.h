#pragma once

#include "Clock.h"
#include "Scheduler.h"

namespace ui {

// A clock that only moves when told to. Advancing it runs every timer tick and
// animation frame that falls inside the step at its exact instant, in order.
class VirtualClock final : public Clock {
public:
    [[nodiscard]] Nanos Now() const override { return now_; }

    void AdvanceTo(Nanos target, Scheduler& scheduler) {
        while (const auto due = scheduler.NextDeadline()) {
            if (*due > target) break;
            if (*due > now_) now_ = *due;
            scheduler.RunDue();
        }
        if (target > now_) now_ = target;
    }

    void Advance(Nanos step, Scheduler& scheduler) { AdvanceTo(now_ + step, scheduler); }

    // Moves the time on without running anything, as an event loop that was held up.
    void JumpTo(Nanos target) { now_ = target; }

private:
    Nanos now_{0};
};

}  // namespace ui
