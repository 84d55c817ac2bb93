#include "EventLoop.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace ui::win32 {

void EventLoop::RunDue() {
    const auto deadline = scheduler_.NextDeadline();
    if (deadline && *deadline <= scheduler_.Now()) scheduler_.RunDue();
}

void EventLoop::EndTurn() {
    RunDue();
    if (afterTurn_) afterTurn_();
    Rearm();
}

void EventLoop::Rearm() {
    std::optional<Nanos> next;
    if (!watch_.Moved(next)) return;
    if (next) {
        timer_.Arm(*next - scheduler_.Now());
    } else {
        timer_.Idle();
    }
}

int EventLoop::Run() {
    MSG msg;
    Rearm();
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                timer_.Idle();
                return static_cast<int>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            // Between messages too: a stream of mouse moves must not hold a cue back.
            EndTurn();
        }

        const auto deadline = scheduler_.NextDeadline();
        HANDLE wake = timer_.Handle();
        const DWORD handles = deadline && wake ? 1 : 0;
        DWORD timeoutMs = INFINITE;
        if (deadline && !wake) {
            // No timer object to be had: the wait's own millisecond timeout, rounded up.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - scheduler_.Now());
            timeoutMs = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
        }
        // MWMO_INPUTAVAILABLE: input already seen by an earlier peek still wakes us.
        const DWORD woke = MsgWaitForMultipleObjectsEx(handles, &wake, timeoutMs, QS_ALLINPUT,
                                                       MWMO_INPUTAVAILABLE);
        if (handles == 1 && woke == WAIT_OBJECT_0) watch_.Fired();
        EndTurn();
    }
}

}  // namespace ui::win32
