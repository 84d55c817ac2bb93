#pragma once

#include <optional>

#include "Scheduler.h"

namespace ui {

// How a wake-up is kept in step with the scheduler (see WakeUp). After every event the
// host dispatches, a tick of the wake-up included, Moved is asked; only when the next
// deadline has moved since it was last armed does the wake-up need arming again, so a
// click that starts two timers and an animation costs one arming, not three.
class DeadlineWatch {
public:
    explicit DeadlineWatch(const Scheduler& scheduler) : scheduler_(scheduler) {}

    // True when the next deadline differs from the one armed last, or the wake-up went
    // off since; `next` is then the deadline to arm, none to disarm.
    [[nodiscard]] bool Moved(std::optional<Nanos>& next);

    // The wake-up went off: whatever comes next needs arming, even at the same instant.
    void Fired() { armed_ = false; }

private:
    const Scheduler& scheduler_;
    bool armed_ = false;  // false until the first arming, and after the wake-up fired
    std::optional<Nanos> deadline_;
};

}  // namespace ui
