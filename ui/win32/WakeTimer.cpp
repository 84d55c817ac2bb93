#include "WakeTimer.h"

#include <mmsystem.h>

#include <algorithm>

namespace ui::win32 {

namespace {

// From the Windows 10 1803 SDK; older headers lack it.
constexpr DWORD createHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr UINT finestPeriodMs = 1;

}  // namespace

WakeTimer::WakeTimer() {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, createHighResolution, TIMER_ALL_ACCESS);
    highResolution_ = timer_ != nullptr;
    if (!timer_) timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

WakeTimer::~WakeTimer() {
    WakeTimer::Disarm();
    if (timer_) CloseHandle(timer_);
}

void WakeTimer::Arm(Nanos delay) {
    if (!timer_) return;
    if (!highResolution_ && !periodRaised_) {
        periodRaised_ = timeBeginPeriod(finestPeriodMs) == TIMERR_NOERROR;
    }
    // Negative: relative to now, in 100 ns units; at least one unit, so an overdue
    // deadline signals at once rather than never.
    const long long ticks = std::max<long long>(delay.count() / 100, 1);
    LARGE_INTEGER due;
    due.QuadPart = -ticks;
    SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
}

void WakeTimer::Disarm() {
    if (timer_) CancelWaitableTimer(timer_);
    if (periodRaised_) {
        timeEndPeriod(finestPeriodMs);
        periodRaised_ = false;
    }
}

}  // namespace ui::win32
