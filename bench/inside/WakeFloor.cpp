/*
 * Measures how late a sleeping process wakes: the object spawns this executable as a probe, which
 * sleeps to deadlines until SIGTERM and then prints its list of lateness for Stop to read back.
 */
#include "WakeFloor.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "Clock.h"
#include "Spawn.h"

namespace bench {

namespace {

volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

}  // namespace

WakeFloor::WakeFloor(const char* self) {
    const Spawned child = Spawn({self, "--wake-floor"}, true);
    pid_ = child.pid;
    output_ = child.output;
}

WakeFloor::~WakeFloor() { (void)Stop(); }

std::vector<double> WakeFloor::Stop() {
    std::vector<double> lateness;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Read before waitpid, since a probe blocked on a full pipe would never exit.
        const std::string text = ReadOutput(output_, false);
        int status = 0;
        waitpid(pid_, &status, 0);
        std::istringstream in(text);
        for (double ms; in >> ms;) lateness.push_back(ms);
        // Makes a second Stop, such as the destructor's, return an empty list without signalling
        // again.
        pid_ = -1;
    }
    if (output_ >= 0) close(output_);
    output_ = -1;
    return lateness;
}

int WakeFloor::Probe() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigaction(SIGTERM, &action, nullptr);
    std::mt19937 random(1);
    std::uniform_int_distribution<long long> gap(5'000'000, 100'000'000);
    std::vector<double> lateness;
    lateness.reserve(1 << 16);
    while (!stopRequested) {
        // Counted from now, so a late wake-up does not shorten the next sleep.
        const std::int64_t deadline = NowNs() + gap(random);
        SleepUntil(deadline);
        lateness.push_back(Ms(NowNs() - deadline));
    }
    for (const double ms : lateness) std::printf("%.4f\n", ms);
    return 0;
}

}  // namespace bench
