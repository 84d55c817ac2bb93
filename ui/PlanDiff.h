#pragma once

#include <cstddef>
#include <vector>

#include "PaintPlan.h"

// Which parts of the screen two plans of the same window paint differently: a repaint
// request for a large control need not redraw, nor send to the screen, pixels that
// stay as they are.
namespace ui {

// The areas where `shown` and `next`, both plans of the same clip, put different
// pixels: the boxes of the primitives that one paints and the other does not, the two
// lists matched in paint order along their longest common run, so that a primitive
// that changes its place in the order counts as changed too. Boxes that meet are
// merged. Empty when the two plans paint the same.
[[nodiscard]] std::vector<RectF> ChangedAreas(const PaintPlan& shown, const PaintPlan& next);

// How a host brings the screen from one plan to the next.
struct ScreenChanges {
    // Repainted whole: everything the next plan draws there, in order.
    std::vector<RectF> Areas;
    // Primitives of the next plan, by index, that the host may draw alone over the
    // pixels the screen shows: new, with nothing of the plan drawn over them, and
    // nothing changed beneath or near them (the cue's label coming up, the answer's
    // picture). The same pixels as a repaint of their box, at the cost of drawing
    // only themselves.
    std::vector<std::size_t> Overlays;

    // Every box, overlays too, for a host that repaints areas only.
    [[nodiscard]] std::vector<RectF> AllAreas(const std::vector<Primitive>& next) const;
};

// ChangedAreas, with the primitives that can be drawn over what is shown taken out as
// overlays. `clearance` (DP) is how far apart two boxes must be for their pixels to be
// apart too, once a host has rounded them out to its pixels and their antialiased rims.
[[nodiscard]] ScreenChanges ChangesOverScreen(const PaintPlan& shown, const PaintPlan& next,
                                              float clearance);

// Merges every two boxes that meet into the box around both, until none meet.
[[nodiscard]] std::vector<RectF> MergedAreas(std::vector<RectF> boxes);

}  // namespace ui
