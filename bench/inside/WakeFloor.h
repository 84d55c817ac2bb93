#pragma once

#include <sys/types.h>

#include <vector>

namespace bench {

// How late a bare thread wakes from sleeping to a deadline on this machine while the
// benchmark runs: the floor under any timer figure, set by the other programs that
// share the processors. Measured in a process of its own, so that it adds nothing to
// the program's own CPU figures.
class WakeFloor {
public:
    // Starts the probe: this executable again, with `--wake-floor`.
    explicit WakeFloor(const char* self);
    ~WakeFloor();
    WakeFloor(const WakeFloor&) = delete;
    WakeFloor& operator=(const WakeFloor&) = delete;

    // Stops the probe; how late each wake-up came, ms.
    [[nodiscard]] std::vector<double> Stop();

    // The probe's own loop, until SIGTERM: sleeps to deadlines a few to a hundred ms
    // apart, then prints each lateness in ms on a line.
    static int Probe();

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace bench
