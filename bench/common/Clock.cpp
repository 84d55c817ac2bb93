/*
 * Reads the monotonic clock as a single nanosecond count and sleeps to deadlines on that same
 * clock.
 */
#include "Clock.h"

#include <time.h>

#include <cerrno>

namespace bench {

std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

void SleepUntil(std::int64_t ns) {
    const timespec t{static_cast<time_t>(ns / 1'000'000'000),
                     static_cast<long>(ns % 1'000'000'000)};
    // The deadline is absolute, so a sleep cut short by a signal resumes without drifting.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

}  // namespace bench
