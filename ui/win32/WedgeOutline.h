#pragma once

#include <vector>

#include "../Types.h"

namespace ui::win32 {

// The outline of a pie wedge as a polygon: the centre, then points along the arc of
// the ellipse inscribed in `oval`, from `startAngle` sweeping `sweep` degrees
// (clockwise positive, 0 at 3 o'clock); a whole ellipse, without the centre, for a
// sweep of a full turn or more. Chords stray at most `tolerance` from the true arc.
//
// GDI+ draws pies from Bezier curves; Wine's GDI+ flattens those by a recursion that,
// for some sweeps, never ends and overflows the stack. A polygon of our own draws the
// same everywhere.
[[nodiscard]] std::vector<PointF> WedgeOutline(const RectF& oval, float startAngle, float sweep,
                                               float tolerance);

}  // namespace ui::win32
