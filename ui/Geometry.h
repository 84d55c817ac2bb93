#pragma once

#include <vector>

#include "Types.h"

// Pure geometry shared by hosts and tests.
namespace ui {

// Where a picture of the given pixel size is drawn in a box: as large as fits with
// its aspect ratio kept, centred. Empty for an empty picture.
[[nodiscard]] RectF FitRect(const RectF& box, float pictureWidth, float pictureHeight);

// The sweep of a pie wedge in degrees, clockwise positive, limited to one full turn
// either way: anything beyond a full turn still draws a full disc.
[[nodiscard]] float PieSweep(float startAngle, float endAngle);

// The outline of a pie wedge as one polygon: the centre, points along the arc of the
// ellipse inscribed in `oval` from `startAngle` sweeping `sweep` degrees (clockwise
// positive, 0 at 3 o'clock), and the centre again. A full turn keeps that shape, so
// its outline still runs from the centre to where the arc starts; an empty sweep has
// no outline. Points stand at most 2 degrees and about one DP of arc apart: smooth at
// twice the DP resolution.
[[nodiscard]] std::vector<PointF> WedgeOutline(const RectF& oval, float startAngle, float sweep);

// Whether a point lies in the wedge of the ellipse inscribed in `box`, from
// `startAngle` sweeping to `endAngle` (degrees, 0 at 3 o'clock, clockwise positive).
[[nodiscard]] bool WedgeContains(const RectF& box, float startAngle, float endAngle, PointF p);

// Where to put a window's frame of the given size so that it stands in the middle of
// the work area; a frame larger than the work area keeps its top-left corner (and so
// its title bar) on it, where the user can still grab it.
[[nodiscard]] PointF CentredFramePosition(const RectF& workArea, float frameWidth,
                                          float frameHeight);

}  // namespace ui
