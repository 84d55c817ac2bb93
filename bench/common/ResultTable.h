#pragma once

#include <string>
#include <vector>

namespace bench {

// One line of the benchmark table: a figure as measured, its target, and how many
// runs (rounds, frames, launches) stand behind it.
struct Result {
    std::string figure;
    std::string measured;
    std::string target;
    bool meets = false;
    std::string runs;
    // Context for reading the others, with no target of its own.
    bool informational = false;
};

// Prints the results as one Markdown table, so it can go into the README as it is.
void PrintTable(const std::vector<Result>& results);

// A number with a fixed count of decimals.
[[nodiscard]] std::string Fixed(double value, int decimals);

}  // namespace bench
