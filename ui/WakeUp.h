#pragma once

#include "Clock.h"
#include "DeadlineWatch.h"
#include "Scheduler.h"

namespace ui {

// A host's one timer that wakes its event loop: a timerfd, a waitable timer, the
// page's setTimeout or animation frame.
class Alarm {
public:
    virtual ~Alarm() = default;
    // Replaces whatever was armed: go off once `delay` has passed (none: at once).
    virtual void Arm(Nanos delay) = 0;
    // Nothing is pending.
    virtual void Disarm() = 0;
};

// Keeps a host's alarm on the scheduler's next deadline. The host calls Rearm after
// every event it dispatches and Rang when the alarm went off; the alarm is set again
// only when the deadline moved, so a click that starts two timers and an animation
// costs one arming, not three.
class WakeUp {
public:
    WakeUp(Scheduler& scheduler, Alarm& alarm)
        : scheduler_(scheduler), alarm_(alarm), watch_(scheduler) {}

    // The alarm went off: runs what is due.
    void Rang();
    // The next Rearm arms the alarm whatever it was armed for (a new alarm took over).
    void Reset() { watch_.Fired(); }
    // Runs what is due, if anything is: for a loop that wakes for other reasons too.
    void RunDue();
    void Rearm();

private:
    Scheduler& scheduler_;
    Alarm& alarm_;
    DeadlineWatch watch_;
};

}  // namespace ui
