/*
 * Reads processor time, scheduler wait and memory figures for the running process; a figure whose
 * file cannot be read comes back as zero.
 */
#include "ProcessProbe.h"

#include <fcntl.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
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

// The path resolves to the opening thread, so the descriptor keeps reporting on that thread
// whichever one calls Read.
RunQueueWait::RunQueueWait() : fd_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}

RunQueueWait::~RunQueueWait() {
    if (fd_ >= 0) close(fd_);
}

std::chrono::nanoseconds RunQueueWait::Read() const {
    char text[128] = {};
    // Reading from offset 0 lets one descriptor serve repeated calls, and the last byte of the
    // buffer stays zero to end the text.
    if (fd_ < 0 || pread(fd_, text, sizeof text - 1, 0) <= 0) return {};
    // "<time on the processor> <time waiting for one> <time slices>", in ns.
    char* rest = nullptr;
    (void)std::strtoll(text, &rest, 10);
    return std::chrono::nanoseconds(std::strtoll(rest, nullptr, 10));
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
        // Drops the rest of the line so that the next word read is a key again.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

long HeapInUse() { return static_cast<long>(mallinfo2().uordblks); }

}  // namespace bench
