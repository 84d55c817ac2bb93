/*
 * Restart and Fire set the due time that the scheduler reads through Due; without a tree root
 * there is no scheduler, and the timer stays idle.
 */
#include "Timer.h"

#include <chrono>

#include "TreeRoot.h"

namespace ui {

TTimer::~TTimer() {
    if (Scheduler* s = GetScheduler()) s->Remove(this);
}

Scheduler* TTimer::GetScheduler() {
    TreeRoot* root = Root();
    return root ? &root->Context().scheduler : nullptr;
}

void TTimer::SetInterval(std::uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) Restart();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::Restart() {
    Scheduler* s = GetScheduler();
    if (!s) return;
    if (enabled_ && interval_ > 0) {
        due_ = s->StartTime() + std::chrono::milliseconds(interval_);
        s->Add(this);
    } else {
        due_.reset();
        s->Remove(this);
    }
}

std::optional<Nanos> TTimer::Due() const { return due_; }

void TTimer::Fire(Nanos due, Nanos now) {
    const Nanos period = std::chrono::milliseconds(interval_);
    // Counted from the due time, so lateness does not add up: with period 100, a tick due at 1000
    // but run at 1030 is next due at 1100; run at 1250, at 1350.
    Nanos next = due + period;
    // Ticks missed while the program was held up are dropped, not delivered in a burst.
    if (next <= now) next = now + period;
    // Set before the handler runs, so that a handler which stops or restarts the timer has the
    // last word.
    due_ = next;
    if (OnTimer) OnTimer(this);
}

}  // namespace ui
