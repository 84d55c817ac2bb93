#include "EventLoop.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace ui::win32 {

void EventLoop::RunDue() {
    const auto deadline = scheduler_.NextDeadline();
    if (deadline && *deadline <= scheduler_.Now()) scheduler_.RunDue();
}

int EventLoop::Run() {
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                timer_.Idle();
                return static_cast<int>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            // Between messages too: a stream of mouse moves must not hold a cue back.
            RunDue();
        }
        RunDue();

        const auto deadline = scheduler_.NextDeadline();
        HANDLE wake = timer_.Handle();
        DWORD handles = 0;
        DWORD timeoutMs = INFINITE;
        if (!deadline) {
            timer_.Idle();
        } else if (wake) {
            timer_.Arm(*deadline - scheduler_.Now());
            handles = 1;
        } else {
            // No timer object to be had: the wait's own millisecond timeout, rounded up.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - scheduler_.Now());
            timeoutMs = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
        }
        // MWMO_INPUTAVAILABLE: input already seen by an earlier peek still wakes us.
        MsgWaitForMultipleObjectsEx(handles, &wake, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace ui::win32
