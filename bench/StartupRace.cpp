/*
 * Launches two programs in turn and gathers how long each takes to its first paint and how much
 * memory it then holds. Each launch is a child process whose standard output is a pipe; the one
 * line it reports there is parsed and set against the start time taken here. A launch that can't
 * be started or reports nothing usable counts as a failure and adds no sample.
 */
#include "StartupRace.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "FirstPaint.h"

namespace bench {

namespace {

struct Launch {
    double startupMs = 0;
    long residentKb = 0;
};

// Runs `path` until it reports its first paint; nothing when it does not.
std::optional<Launch> LaunchOnce(const std::string& path, char* const* environment) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environment);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read below would never see end of file
    // when the child exits without reporting.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }

    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) break;
    }
    close(out[0]);
    int status = 0;
    // Waits for the child to exit, so one launch is over before the next is timed.
    waitpid(pid, &status, 0);

    const auto report = ParseFirstPaint(text);
    if (!report) return std::nullopt;
    // Both processes read the same system-wide monotonic clock, so the child's time can be
    // measured from the parent's start; the span includes creating the process.
    const auto elapsed = report->paintEnd - start.time_since_epoch();
    return Launch{std::chrono::duration<double, std::milli>(elapsed).count(), report->residentKb};
}

}  // namespace

StartupFigures RaceStartup(const std::string& program, const std::string& baseline, int runs,
                           const std::vector<std::string>& environment) {
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    // The array must end in a null pointer; the others borrow from the strings in environment.
    envp.push_back(nullptr);
    StartupFigures figures;
    // One launch of each first, not counted: it loads libraries and fonts into the cache.
    (void)LaunchOnce(program, envp.data());
    (void)LaunchOnce(baseline, envp.data());
    for (int i = 0; i < runs; ++i) {
        // Who goes first alternates too, so neither always follows the other.
        const bool programFirst = i % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            // Run 0 goes program, baseline; in run 1 turn 0 compares true with false and picks the
            // baseline first.
            const bool isProgram = (turn == 0) == programFirst;
            const auto launch = LaunchOnce(isProgram ? program : baseline, envp.data());
            if (!launch) {
                ++figures.failures;
                continue;
            }
            (isProgram ? figures.programMs : figures.baselineMs).push_back(launch->startupMs);
            (isProgram ? figures.programKb : figures.baselineKb)
                .push_back(static_cast<double>(launch->residentKb));
        }
    }
    return figures;
}

}  // namespace bench
