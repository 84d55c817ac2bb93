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

// Where a frame that stands at `frame` goes so that it lies on the work area, moved as
// little as that takes; one larger than the work area keeps its top-left corner (and
// so its title bar) on it. A frame on the work area already stays where it is.
[[nodiscard]] PointF FramePositionOnWorkArea(const RectF& workArea, const RectF& frame);

// A window frame's edges around its client area, in device pixels: the title bar at
// the top, the borders elsewhere.
struct FrameEdges {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// The smallest share of its design size the scene is ever shrunk to: below it the
// texts could no longer be read, and a window that still does not fit keeps its title
// bar on the work area (see CentredFramePosition) so that it can be moved.
inline constexpr float minFitFactor = 0.25F;

// How much the whole scene shrinks so that the window fits the work area: the largest
// factor, at most 1, by which a client area of `clientDp` at the monitor's `scale`
// (device pixels per DP) can be multiplied so that it, with its frame, fits
// `workArea` (device pixels). The frame is drawn by the window system at the
// monitor's scale and does not shrink with the scene. 1 wherever the window fits.
[[nodiscard]] float FitFactor(float workWidth, float workHeight, float scale,
                              const FrameEdges& frame, float clientWidthDp, float clientHeightDp);

// A length in DP as whole device pixels at `scale` (device pixels per DP).
[[nodiscard]] int DevicePixels(float dp, float scale);

// The whole device pixels at `scale` (device pixels per DP) that a paint of `area`
// (DP) touches: its box rounded out, and one pixel more all round for the rim that
// antialiasing adds to a shape drawn at a fractional scale.
[[nodiscard]] DeviceRect ReachRect(const RectF& area, float scale);

// The client area's length along one side in DP once the window system has made it
// `pixels` long at `scale`: the board's own `boardDp` where that is what the board
// comes to at this scale (the host's own resize for a new scale or fit factor, which
// must not let rounding creep into the size), the user's new length otherwise.
[[nodiscard]] float BoardLength(float boardDp, int pixels, float scale);

// The outer width the game reads, in whole DP: the frame's width in device pixels at
// the scale the scene is drawn with.
[[nodiscard]] int OuterWidthDp(int framePixels, float scale);

}  // namespace ui
