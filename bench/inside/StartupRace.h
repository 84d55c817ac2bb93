#pragma once

#include <string>
#include <vector>

namespace bench {

// Launches the program and the bare baseline window in turns, each from exec to its
// first painted frame, so that both meet the same load on a shared machine.
struct StartupFigures {
    std::vector<double> programMs;
    std::vector<double> baselineMs;
    std::vector<double> programKb;
    std::vector<double> baselineKb;
    int failures = 0;
};

// Both start from `environment`, as from a shell: not from this process's own, which
// the Qt host of the live session has prepared for itself.
[[nodiscard]] StartupFigures RaceStartup(const std::string& program, const std::string& baseline,
                                         int runs, const std::vector<std::string>& environment);

}  // namespace bench
