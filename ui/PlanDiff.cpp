#include "PlanDiff.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace ui {

namespace {

// How far, in parts of the font's size, a glyph may reach past its line's box: an
// italic's overhang, an accent above the ascent.
constexpr float glyphOverhang = 0.25F;

RectF Around(const std::vector<PointF>& points) {
    if (points.empty()) return {};
    float l = points.front().X;
    float t = points.front().Y;
    float r = l;
    float b = t;
    for (const PointF& p : points) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    return {l, t, r - l, b - t};
}

// Where two boxes meet or touch, so that the box around both covers nothing more than
// a repaint of each would, give or take the corners.
bool Meet(const RectF& a, const RectF& b) {
    return a.Left <= b.Right() && b.Left <= a.Right() && a.Top <= b.Bottom() && b.Top <= a.Bottom();
}

}  // namespace

RectF PaintedBounds(const Primitive& primitive) {
    return std::visit(
        [](const auto& p) -> RectF {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, FillRectangle> || std::is_same_v<T, PictureDraw>) {
                return p.Box;
            } else if constexpr (std::is_same_v<T, StrokeRectangle>) {
                return p.Path.Inflated(p.Thickness / 2);
            } else if constexpr (std::is_same_v<T, WedgeShape>) {
                return Around(p.Outline).Inflated(p.Thickness / 2);
            } else if constexpr (std::is_same_v<T, TextLine>) {
                return p.Box.Inflated(p.Font.Size * glyphOverhang);
            } else {
                static_assert(std::is_same_v<T, ButtonPanel>);
                return p.Box;
            }
        },
        primitive);
}

std::vector<RectF> ChangedAreas(const PaintPlan& shown, const PaintPlan& next) {
    const std::vector<Primitive>& a = shown.Primitives;
    const std::vector<Primitive>& b = next.Primitives;
    // The longest common subsequence, table by table: plans hold a few dozen
    // primitives, and most of them stay.
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::size_t> common((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[at(i, j)] = a[i] == b[j] ? common[at(i + 1, j + 1)] + 1
                                            : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
        }
    }
    std::vector<RectF> changed;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[at(i + 1, j)] >= common[at(i, j + 1)])) {
            changed.push_back(PaintedBounds(a[i++]));
        } else {
            changed.push_back(PaintedBounds(b[j++]));
        }
    }
    return MergedAreas(std::move(changed));
}

std::vector<RectF> MergedAreas(std::vector<RectF> boxes) {
    std::erase_if(boxes, [](const RectF& r) { return r.IsEmpty(); });
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!Meet(boxes[i], boxes[j])) continue;
                boxes[i] = boxes[i].United(boxes[j]);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    return boxes;
}

}  // namespace ui
