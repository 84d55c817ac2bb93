#include "PlanDiff.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace ui {

namespace {

// What the longest common run of two plans leaves out: a primitive of `shown` that is
// gone (Inserted false, Index into shown) or one of `next` that is new.
struct Difference {
    bool Inserted = false;
    std::size_t Index = 0;
};

std::vector<Difference> Differences(const PaintPlan& shown, const PaintPlan& next) {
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
    std::vector<Difference> differences;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[at(i + 1, j)] >= common[at(i, j + 1)])) {
            differences.push_back({false, i++});
        } else {
            differences.push_back({true, j++});
        }
    }
    return differences;
}

bool MeetsAny(const RectF& box, const std::vector<RectF>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&box](const RectF& other) { return box.Intersects(other, true); });
}

}  // namespace

std::vector<RectF> ChangedAreas(const PaintPlan& shown, const PaintPlan& next) {
    std::vector<RectF> changed;
    for (const Difference& d : Differences(shown, next)) {
        changed.push_back(
            PaintedBounds(d.Inserted ? next.Primitives[d.Index] : shown.Primitives[d.Index]));
    }
    return MergedAreas(std::move(changed));
}

ScreenChanges ChangesOverScreen(const PaintPlan& shown, const PaintPlan& next, float clearance) {
    const std::vector<Primitive>& b = next.Primitives;
    std::vector<RectF> areas;
    std::vector<std::size_t> candidates;
    for (const Difference& d : Differences(shown, next)) {
        if (!d.Inserted) {
            areas.push_back(PaintedBounds(shown.Primitives[d.Index]));
            continue;
        }
        // Drawn last over its box, or under something that must come after it.
        const RectF reach = PaintedBounds(b[d.Index]).Inflated(clearance);
        const bool covered = std::any_of(b.begin() + static_cast<std::ptrdiff_t>(d.Index) + 1,
                                         b.end(), [&reach](const Primitive& later) {
                                             return reach.Intersects(PaintedBounds(later), true);
                                         });
        if (covered) {
            areas.push_back(PaintedBounds(b[d.Index]));
        } else {
            candidates.push_back(d.Index);
        }
    }
    areas = MergedAreas(std::move(areas));
    // An overlay near an area would be drawn twice where the area's repaint, which
    // draws it too, reaches: it is repainted with the area instead, which may grow the
    // area over another overlay.
    for (bool moved = true; moved;) {
        moved = false;
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            const RectF box = PaintedBounds(b[*it]);
            if (!MeetsAny(box.Inflated(clearance), areas)) continue;
            areas.push_back(box);
            areas = MergedAreas(std::move(areas));
            candidates.erase(it);
            moved = true;
            break;
        }
    }
    return {std::move(areas), std::move(candidates)};
}

std::vector<RectF> ScreenChanges::AllAreas(const std::vector<Primitive>& next) const {
    std::vector<RectF> all = Areas;
    for (const std::size_t index : Overlays) all.push_back(PaintedBounds(next[index]));
    return MergedAreas(std::move(all));
}

std::vector<RectF> MergedAreas(std::vector<RectF> boxes) {
    std::erase_if(boxes, [](const RectF& r) { return r.IsEmpty(); });
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (!boxes[i].Intersects(boxes[j], true)) continue;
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
