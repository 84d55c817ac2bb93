#include "EventLoop.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace ui::win32 {

void EventLoop::EndTurn() {
    wake_.RunDue();
    if (afterTurn_) afterTurn_();
    wake_.Rearm();
}

int EventLoop::Run() {
    MSG msg;
    wake_.Rearm();
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                timer_.Disarm();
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
        if (handles == 1 && woke == WAIT_OBJECT_0) wake_.Rang();
        EndTurn();
    }
}

}  // namespace ui::win32
