#pragma once

#include <windows.h>

#include "../Clock.h"
#include "../WakeUp.h"

namespace ui::win32 {

// One waitable timer that wakes the event loop at the next deadline of the scheduler.
// The plain system tick is 15.6 ms, far too coarse for a cue that must come on time,
// so this asks for a high-resolution timer (Windows 10 version 1803 and later); where
// there is none, it raises the system timer resolution to 1 ms, but only while a
// deadline is pending, so that an idle game costs the machine nothing.
class WakeTimer final : public Alarm {
public:
    WakeTimer();
    ~WakeTimer() override;
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // The handle to wait on; signalled once `delay` has passed after Arm.
    [[nodiscard]] HANDLE Handle() const { return timer_; }
    [[nodiscard]] bool HighResolution() const { return highResolution_; }

    void Arm(Nanos delay) override;
    // Nothing is pending: let the system timer slow down again.
    void Disarm() override;

private:
    HANDLE timer_ = nullptr;
    bool highResolution_ = false;
    bool periodRaised_ = false;
};

}  // namespace ui::win32
