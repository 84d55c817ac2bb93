/*
 * Painting (Lay) and height fitting (WrappedHeight) both go through Face and then Break, so a
 * label's height counts the same lines that are drawn. Break keeps its results in a map that both
 * share.
 */
#include "TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A few scenes' texts in every size they are fitted to.
constexpr std::size_t mostBreaksKept = 256;

// An empty text still stands one line tall. Leading goes only between lines: three lines with
// ascent 10, descent 3 and leading 2 give 3 * 13 + 2 * 2 = 43.
float BlockHeight(std::size_t lines, const LineMetrics& m) {
    const auto n = static_cast<float>(std::max<std::size_t>(lines, 1));
    return n * (m.Ascent + m.Descent) + (n - 1) * m.Leading;
}

}  // namespace

FontFace TextLayout::Face(const TFont& font, std::string_view sample) {
    return {fallback_.Face(font.Family, sample), font.Size};
}

std::vector<BrokenLine> TextLayout::Break(std::string_view utf8, const FontFace& face, float width,
                                          bool wrap) {
    BreakKey key{std::string(utf8), face.Face, face.Size, width, wrap};
    if (const auto it = broken_.find(key); it != broken_.end()) return it->second;
    std::vector<BrokenLine> lines = BreakLines(
        utf8, width, wrap, [&](std::string_view line) { return measure_.Advance(line, face); });
    // Emptied before the insert, so the map never holds more than mostBreaksKept entries.
    if (broken_.size() >= mostBreaksKept) broken_.clear();
    broken_.emplace(std::move(key), lines);
    return lines;
}

std::vector<TextLine> TextLayout::Lay(std::string_view utf8, const TFont& font,
                                      std::string_view sample, TAlphaColor color, const RectF& box,
                                      bool wrap) {
    const FontFace face = Face(font, sample);
    const LineMetrics metrics = measure_.Line(face);
    const std::vector<BrokenLine> broken = Break(utf8, face, box.Width, wrap);
    const float height = metrics.Ascent + metrics.Descent;
    // A block taller than the box sticks out equally above and below: 43 in a box of 33 starts 5
    // above its top.
    float top = box.Top + (box.Height - BlockHeight(broken.size(), metrics)) / 2;
    std::vector<TextLine> lines;
    lines.reserve(broken.size());
    for (const BrokenLine& line : broken) {
        const float left = box.Left + (box.Width - line.Width) / 2;
        // An empty line yields nothing to draw, but still moves the next one down.
        if (!line.Text.empty()) {
            lines.push_back(
                {line.Text, face, color, {left, top, line.Width, height}, top + metrics.Ascent});
        }
        top += height + metrics.Leading;
    }
    return lines;
}

float TextLayout::WrappedHeight(std::string_view utf8, const TFont& font, float width,
                                std::string_view sample) {
    const FontFace face = Face(font, sample);
    const std::size_t lines = Break(utf8, face, width, true).size();
    // Rounded up, so that a box of this height is never shorter than its text.
    return std::ceil(BlockHeight(lines, measure_.Line(face)));
}

}  // namespace ui
