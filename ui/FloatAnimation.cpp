#include "FloatAnimation.h"

#include <algorithm>

#include "Control.h"
#include "TreeRoot.h"

namespace ui {

namespace {

Nanos Seconds(float s) {
    return std::chrono::duration_cast<Nanos>(std::chrono::duration<double>(s));
}

}  // namespace

TFloatAnimation::~TFloatAnimation() {
    if (Scheduler* s = GetScheduler()) s->Remove(this);
}

Scheduler* TFloatAnimation::GetScheduler() {
    TreeRoot* root = Root();
    return root ? &root->Context().scheduler : nullptr;
}

void TFloatAnimation::SetDuration(float seconds) { duration_ = std::max(seconds, 0.0f); }

void TFloatAnimation::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) {
        Start();
    } else if (running_) {
        Finish();
    }
}

void TFloatAnimation::Start() {
    TControl* target = Parent() ? Parent()->AsControl() : nullptr;
    Scheduler* s = GetScheduler();
    if (!target || !target->IsShown() || !s) return;
    running_ = true;
    startTime_ = s->StartTime();
    nextFrame_ = startTime_ + frameInterval;
    Apply(startValue_);
    s->Add(this);
}

void TFloatAnimation::Finish() {
    running_ = false;
    Apply(stopValue_);
    if (Scheduler* s = GetScheduler()) s->Remove(this);
}

void TFloatAnimation::Apply(float value) {
    if (TControl* target = Parent() ? Parent()->AsControl() : nullptr) {
        target->SetAnimatedValue(propertyName_, value);
    }
}

std::optional<Nanos> TFloatAnimation::EndTime() const {
    if (!running_) return std::nullopt;
    return startTime_ + Seconds(duration_);
}

std::optional<Nanos> TFloatAnimation::Due() const {
    if (!running_) return std::nullopt;
    return std::min(nextFrame_, *EndTime());
}

void TFloatAnimation::Fire(Nanos, Nanos now) {
    const Nanos end = *EndTime();
    if (now >= end) {
        Finish();
        return;
    }
    // Frames keep to a fixed beat from the start: were each one due a frame after the
    // last, every late wake-up would push all later frames back, and the rate would
    // drift below the display's. Beats missed while held up are skipped.
    if (nextFrame_ <= now) nextFrame_ += frameInterval * ((now - nextFrame_) / frameInterval + 1);
    const double progress = std::chrono::duration<double>(now - startTime_) /
                            std::chrono::duration<double>(end - startTime_);
    Apply(static_cast<float>(static_cast<double>(startValue_) +
                             static_cast<double>(stopValue_ - startValue_) * progress));
}

}  // namespace ui
