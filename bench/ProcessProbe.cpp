/*
 * Reads what the process and the calling thread cost, from Linux's processor clocks and /proc and
 * from the C library's heap count.
 */
#include "ProcessProbe.h"

#include <malloc.h>
#include <time.h>

#include <fstream>
#include <string>

namespace bench {

namespace {

std::chrono::nanoseconds CpuClock(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

}  // namespace

std::chrono::nanoseconds ProcessCpuTime() { return CpuClock(CLOCK_PROCESS_CPUTIME_ID); }

std::chrono::nanoseconds ThreadCpuTime() { return CpuClock(CLOCK_THREAD_CPUTIME_ID); }

// The file's first two numbers are nanoseconds spent running and spent waiting for a processor; a
// file that can't be opened gives zero.
std::chrono::nanoseconds ThreadRunQueueWait() {
    std::ifstream schedstat("/proc/thread-self/schedstat");
    long long running = 0;
    long long waiting = 0;
    schedstat >> running >> waiting;
    return std::chrono::nanoseconds(waiting);
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, so the next key read is again a line's first word.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

long HeapInUse() { return static_cast<long>(mallinfo2().uordblks); }

}  // namespace bench
