#pragma once

#include <chrono>

namespace bench {

// What this process costs the machine, read from the kernel and the allocator.

// CPU time used by every thread of the process so far.
[[nodiscard]] std::chrono::nanoseconds ProcessCpuTime();
// CPU time used by the calling thread so far: unlike wall time, it does not count
// the moments other programs had the processor.
[[nodiscard]] std::chrono::nanoseconds ThreadCpuTime();
// How long the thread that made it has been ready to run but waiting for a processor
// that others held: the kernel's schedstat run delay, read cheaply enough to ask on
// every frame.
class RunQueueWait {
public:
    RunQueueWait();
    ~RunQueueWait();
    RunQueueWait(const RunQueueWait&) = delete;
    RunQueueWait& operator=(const RunQueueWait&) = delete;

    [[nodiscard]] std::chrono::nanoseconds Read() const;

private:
    int fd_ = -1;
};
// Resident memory (VmRSS), kB.
[[nodiscard]] long ResidentKb();
// Bytes the allocator has handed out and not yet had back.
[[nodiscard]] long HeapInUse();

}  // namespace bench
