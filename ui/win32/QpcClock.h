#pragma once

#include <windows.h>

#include "../Clock.h"

namespace ui::win32 {

// The performance counter: monotonic, sub-microsecond, and the time base the
// high-resolution timers of the system are measured against.
class QpcClock final : public Clock {
public:
    QpcClock() { QueryPerformanceFrequency(&frequency_); }

    [[nodiscard]] Nanos Now() const override {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        // Split before scaling: counter * 1e9 would overflow after a few weeks of uptime.
        const long long perSecond = frequency_.QuadPart;
        const long long whole = counter.QuadPart / perSecond;
        const long long rest = counter.QuadPart % perSecond;
        return Nanos{whole * 1'000'000'000LL + rest * 1'000'000'000LL / perSecond};
    }

private:
    LARGE_INTEGER frequency_{};
};

}  // namespace ui::win32
