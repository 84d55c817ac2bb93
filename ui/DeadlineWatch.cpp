/*
 * Reports the scheduler's next deadline on the first call, after Fired, or when it differs from
 * the last one reported.
 */
#include "DeadlineWatch.h"

namespace ui {

bool DeadlineWatch::Moved(std::optional<Nanos>& next) {
    const std::optional<Nanos> deadline = scheduler_.NextDeadline();
    if (armed_ && deadline == deadline_) return false;
    armed_ = true;
    deadline_ = deadline;
    next = deadline;
    return true;
}

}  // namespace ui
