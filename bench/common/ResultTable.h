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

// A ratio's target, where it has one: the text the table shows and the test it makes,
// in one value.
struct RatioLimit {
    double most = 0;  // 0: none, the figure is context only
    [[nodiscard]] std::string Text() const;
    [[nodiscard]] bool Met(double ratio) const { return most <= 0 || (ratio > 0 && ratio <= most); }
    [[nodiscard]] bool IsContext() const { return most <= 0; }
};

// Prints the results as one Markdown table, so it can go into the README as it is.
void PrintTable(const std::vector<Result>& results);

// A number with a fixed count of decimals.
[[nodiscard]] std::string Fixed(double value, int decimals);

}  // namespace bench
