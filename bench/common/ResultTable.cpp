/*
 * Collects the header and the results as rows of text, then measures every column before printing,
 * since each cell is padded to the widest text in its column. Widths count characters, not bytes,
 * so that rows holding signs such as µ still line up.
 */
#include "ResultTable.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace bench {

std::string Fixed(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

namespace {

// Width in terminal columns: every character of our texts is one column wide.
std::size_t Columns(const std::string& s) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "µs" is three
    // bytes but two columns.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& s, std::size_t width) {
    // The min keeps the unsigned subtraction from wrapping when the text is wider than the column.
    return s + std::string(width - std::min(width, Columns(s)), ' ');
}

}  // namespace

void PrintTable(const std::vector<Result>& results) {
    std::vector<std::array<std::string, 5>> rows{{"figure", "measured", "target", "meets", "runs"}};
    for (const Result& r : results) {
        rows.push_back({r.figure, r.measured, r.target,
                        r.informational ? "-"
                        : r.meets       ? "yes"
                                        : "NO",
                        r.runs});
    }
    std::array<std::size_t, 5> widths{};
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], Columns(row[i]));
    }
    auto print = [&](const std::array<std::string, 5>& row) {
        std::string line = "|";
        // Appended piece by piece: GCC 12 at -O3 takes `" " + s + " |"` for an overlapping
        // copy and fails the build with a false -Wrestrict.
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += ' ';
            line += Padded(row[i], widths[i]);
            line += " |";
        }
        std::puts(line.c_str());
    };
    print(rows.front());
    std::string rule = "|";
    // The 2 covers the space on either side of a cell: a column 6 wide gets eight dashes.
    for (const std::size_t w : widths) rule += std::string(w + 2, '-') + "|";
    std::puts(rule.c_str());
    for (std::size_t i = 1; i < rows.size(); ++i) print(rows[i]);
    std::fflush(stdout);
}

std::string RatioLimit::Text() const { return most > 0 ? "ratio <= " + Fixed(most, 2) : "none"; }

}  // namespace bench
