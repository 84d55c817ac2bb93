#include "ScreenPlan.h"

#include <utility>

#include "PlanDiff.h"

namespace ui {

bool ScreenPlan::Request(const RectF& area) {
    if (area.IsEmpty()) return false;
    requested_.push_back(area);
    return !std::exchange(pending_, true);
}

std::vector<RectF> ScreenPlan::Changes(PaintPlan now) {
    pending_ = false;
    std::vector<RectF> areas = shown_ && shown_->Clip == now.Clip
                                   ? ChangedAreas(*shown_, now)
                                   : MergedAreas(std::move(requested_));
    requested_.clear();
    shown_ = std::move(now);
    return areas;
}

}  // namespace ui
