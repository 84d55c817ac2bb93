#include "Scheduler.h"

#include <algorithm>
#include <chrono>

namespace ui {

void Scheduler::Add(Scheduled* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
}

void Scheduler::Remove(Scheduled* item) { std::erase(items_, item); }

Scheduled* Scheduler::Earliest(std::optional<Nanos>* due) const {
    Scheduled* best = nullptr;
    std::optional<Nanos> bestDue;
    for (Scheduled* item : items_) {
        const auto d = item->Due();
        if (!d) continue;
        if (!bestDue || *d < *bestDue || (*d == *bestDue && item->Rank() < best->Rank())) {
            best = item;
            bestDue = d;
        }
    }
    *due = bestDue;
    return best;
}

std::optional<Nanos> Scheduler::NextDeadline() const {
    std::optional<Nanos> due;
    (void)Earliest(&due);
    return due;
}

void Scheduler::RunDue() {
    const Nanos now = clock_.Now();
    // Each item reschedules itself past `now` when it fires (a timer coalesces ticks
    // it missed), so this loop ends however late the host woke up.
    for (;;) {
        std::optional<Nanos> due;
        Scheduled* item = Earliest(&due);
        if (!item || *due > now) break;
        // One 60 Hz frame: a lateness no one sees.
        constexpr Nanos onTime = std::chrono::microseconds(16'667);
        onTimeDue_ = now - *due <= onTime ? due : std::nullopt;
        item->Fire(*due, now);
        onTimeDue_.reset();
    }
}

}  // namespace ui
