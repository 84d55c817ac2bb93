/*
 * Turns the scheduler's next deadline into a delay for the alarm, and runs due items when the loop
 * wakes.
 */
#include "WakeUp.h"

#include <algorithm>
#include <optional>

namespace ui {

void WakeUp::Rang() {
    watch_.Fired();
    scheduler_.RunDue();
}

void WakeUp::RunDue() {
    const std::optional<Nanos> deadline = scheduler_.NextDeadline();
    if (deadline && *deadline <= scheduler_.Now()) scheduler_.RunDue();
}

void WakeUp::Rearm() {
    std::optional<Nanos> next;
    if (!watch_.Moved(next)) return;
    if (next) {
        // A deadline already past gives a zero delay, never a negative one.
        alarm_.Arm(std::max(*next - scheduler_.Now(), Nanos{0}));
    } else {
        alarm_.Disarm();
    }
}

}  // namespace ui
