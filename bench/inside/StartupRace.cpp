#include "StartupRace.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "Clock.h"
#include "FirstPaint.h"
#include "Spawn.h"

namespace bench {

namespace {

struct Launch {
    double startupMs = 0;
    long residentKb = 0;
};

// Runs `path` until it reports its first paint; nothing when it does not.
std::optional<Launch> LaunchOnce(const std::string& path, char* const* environment) {
    const std::int64_t start = NowNs();
    const Spawned child = Spawn({path}, true, false, environment);
    if (child.pid < 0) return std::nullopt;
    const std::string text = ReadOutput(child.output, true);
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);

    const auto report = ParseFirstPaint(text);
    if (!report) return std::nullopt;
    return Launch{Ms(report->paintEnd.count() - start), report->residentKb};
}

}  // namespace

StartupFigures RaceStartup(const std::string& program, const std::string& baseline, int runs,
                           const std::vector<std::string>& environment) {
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    StartupFigures figures;
    // One launch of each first, not counted: it loads libraries and fonts into the cache.
    (void)LaunchOnce(program, envp.data());
    (void)LaunchOnce(baseline, envp.data());
    for (int i = 0; i < runs; ++i) {
        // Who goes first alternates too, so neither always follows the other.
        const bool programFirst = i % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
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
