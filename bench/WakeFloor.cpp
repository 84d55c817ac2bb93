/*
 * Measures how late the system wakes a sleeping process, as a floor for other timings. The
 * constructor starts the given executable again with --wake-floor as a child, which is to run
 * Probe: it sleeps to one deadline after another until SIGTERM, then prints its samples. Stop
 * sends that signal and reads the samples back through a pipe.
 */
#include "WakeFloor.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

extern char** environ;

namespace bench {

namespace {

// A signal handler may portably write only a type like this, and volatile makes the loop read it
// afresh.
volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

timespec FromNanoseconds(long long ns) {
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

WakeFloor::WakeFloor(const char* self) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--wake-floor"), nullptr};
    if (posix_spawn(&pid_, self, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    output_ = out[0];
}

WakeFloor::~WakeFloor() { (void)Stop(); }

std::vector<double> WakeFloor::Stop() {
    std::vector<double> lateness;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        std::string text;
        char buffer[4096];
        // Reading to end of file comes before waitpid: a child blocked on a full pipe would never
        // exit.
        for (ssize_t n; (n = read(output_, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        std::istringstream in(text);
        for (double ms; in >> ms;) lateness.push_back(ms);
        // Marks the child as reaped, so the destructor's call after an explicit Stop signals
        // nobody.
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
    // Room for 65536 samples, over five minutes even at the shortest gap of 5 ms, so the vector
    // need not grow while measuring.
    lateness.reserve(1 << 16);
    while (!stopRequested) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long deadline = Nanoseconds(now) + gap(random);
        const timespec until = FromNanoseconds(deadline);
        // An absolute deadline keeps the time spent before the sleep out of the lateness; a signal
        // during the sleep ends the loop without a sample.
        if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) break;
        clock_gettime(CLOCK_MONOTONIC, &now);
        lateness.push_back(static_cast<double>(Nanoseconds(now) - deadline) / 1e6);
    }
    for (const double ms : lateness) std::printf("%.4f\n", ms);
    return 0;
}

}  // namespace bench
