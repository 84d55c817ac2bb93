#pragma once

#include <functional>
#include <utility>

#include "../Scheduler.h"
#include "../WakeUp.h"
#include "WakeTimer.h"

namespace ui::win32 {

// The thread's message loop, merged with the scheduler: it sleeps until a message
// arrives or the next deadline passes, whichever comes first, and runs what is due
// as soon as it is due. WM_TIMER would come late (15.6 ms ticks, and only once the
// queue is empty); with nothing pending the loop waits for messages alone. The
// wake-up is armed again after a message or a wake-up only when the next deadline
// moved.
class EventLoop {
public:
    explicit EventLoop(Scheduler& scheduler) : scheduler_(scheduler), wake_(scheduler, timer_) {}

    // Called after every turn that ran a message or what was due, before the loop
    // sleeps or looks at the next message: the window sends what they changed.
    void AfterEachTurn(std::function<void()> afterTurn) { afterTurn_ = std::move(afterTurn); }

    // Runs until WM_QUIT; returns its exit code.
    int Run();

    [[nodiscard]] bool HighResolutionTimer() const { return timer_.HighResolution(); }

private:
    void EndTurn();

    Scheduler& scheduler_;
    WakeTimer timer_;
    WakeUp wake_;
    std::function<void()> afterTurn_;
};

}  // namespace ui::win32
