/*
 * Gathers repaint requests until the host asks for changes, then compares the new plan with the
 * last one and keeps it for the next comparison.
 */
#include "ScreenPlan.h"

#include <utility>

namespace ui {

bool ScreenPlan::Request(const RectF& area) {
    if (area.IsEmpty()) return false;
    requested_.push_back(area);
    return !std::exchange(pending_, true);
}

ScreenChanges ScreenPlan::Changes(PaintPlan now, float clearance) {
    pending_ = false;
    ScreenChanges changes;
    if (!shown_ || shown_->Clip != now.Clip) {
        changes.Areas = MergedAreas(std::move(requested_));
    } else if (ahead_) {
        // No overlays here: part of the screen may already show the new plan.
        changes.Areas = ChangedAreas(*shown_, now);
    } else {
        changes = ChangesOverScreen(*shown_, now, clearance);
    }
    requested_.clear();
    ahead_ = false;
    shown_ = std::move(now);
    return changes;
}

void ScreenPlan::PaintedFromScene() { ahead_ = ahead_ || pending_; }

}  // namespace ui
