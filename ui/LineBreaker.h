#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One line of a broken text: the spaces it broke after are left off and take no room.
struct BrokenLine {
    std::string Text;
    float Width = 0;
    friend bool operator==(const BrokenLine&, const BrokenLine&) = default;
};

// Breaks UTF-8 text into lines no wider than `width`, as the advance function measures
// them. Lines may break after a run of spaces and between two CJK ideographs; a line
// that has a run of spaces to break at breaks there rather than between ideographs, so
// that phrases set apart by spaces stand on lines of their own whatever the width of a
// space. A word wider than the line stands alone and overhangs. '\n' always breaks.
// Without `wrap`, only '\n' breaks.
[[nodiscard]] std::vector<BrokenLine> BreakLines(
    std::string_view utf8, float width, bool wrap,
    const std::function<float(std::string_view)>& advance);

}  // namespace ui
