/*
 * Works out where pictures, pie wedges and window frames go, as functions that keep no state.
 * Scene lengths are in DP and a scale converts them to device pixels, so the rounding direction
 * matters at each crossing. Wedge angles are in degrees, clockwise because y grows downwards, and
 * both drawing and hit testing limit the sweep to one turn.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

RectF FitRect(const RectF& box, float pictureWidth, float pictureHeight) {
    // Returning early keeps zero sizes out of the divisions below.
    if (pictureWidth <= 0 || pictureHeight <= 0 || box.IsEmpty()) return {box.Left, box.Top, 0, 0};
    // The tighter side decides: a 100 by 100 picture in a 200 by 100 box gets min(2, 1) = 1 and
    // stands 50 in from the left.
    const float scale = std::min(box.Width / pictureWidth, box.Height / pictureHeight);
    const float w = pictureWidth * scale;
    const float h = pictureHeight * scale;
    return {box.Left + (box.Width - w) / 2, box.Top + (box.Height - h) / 2, w, h};
}

float PieSweep(float startAngle, float endAngle) {
    return std::clamp(endAngle - startAngle, -360.0f, 360.0f);
}

std::vector<PointF> WedgeOutline(const RectF& oval, float startAngle, float sweep) {
    std::vector<PointF> points;
    const double rx = oval.Width / 2.0;
    const double ry = oval.Height / 2.0;
    const double turn = std::clamp(static_cast<double>(sweep), -360.0, 360.0);
    if (rx <= 0 || ry <= 0 || turn == 0) return points;
    const PointF centre{static_cast<float>(oval.Left + rx), static_cast<float>(oval.Top + ry)};
    constexpr double maxStepDegrees = 2;
    constexpr double maxStepDp = 1;
    const double span = turn * std::numbers::pi / 180.0;
    const double arcLength = std::abs(span) * std::max(rx, ry);
    // The stricter limit sets the count. A quarter turn at radius 100 needs 45 steps by angle but
    // 158 by its arc of about 157.1, so 158 are used. The cap bounds the work for huge ovals.
    const auto segments = static_cast<int>(std::clamp(
        std::ceil(std::max(std::abs(turn) / maxStepDegrees, arcLength / maxStepDp)), 1.0, 4096.0));
    // Room for the stepped points, the exact end point and the centre twice.
    points.reserve(static_cast<std::size_t>(segments) + 3);
    points.push_back(centre);
    const double from = startAngle * std::numbers::pi / 180.0;
    // The pie is outlined again for every frame of the countdown: the points are
    // stepped round by one rotation rather than each found with its own sine and
    // cosine. In double precision the drift over the most steps stays far below a
    // device pixel, and the last point is placed exactly.
    const double stepCos = std::cos(span / segments);
    // Both coordinates turn by the same fixed angle, so the new cosine is held in `next` until the
    // sine has used the old one.
    const double stepSin = std::sin(span / segments);
    double c = std::cos(from);
    double s = std::sin(from);
    for (int i = 0; i < segments; ++i) {
        points.push_back(
            {static_cast<float>(centre.X + rx * c), static_cast<float>(centre.Y + ry * s)});
        const double next = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = next;
    }
    const double to = from + span;
    points.push_back({static_cast<float>(centre.X + rx * std::cos(to)),
                      static_cast<float>(centre.Y + ry * std::sin(to))});
    points.push_back(centre);
    return points;
}

bool WedgeContains(const RectF& box, float startAngle, float endAngle, PointF p) {
    if (box.IsEmpty()) return false;
    const double rx = box.Width / 2.0;
    const double ry = box.Height / 2.0;
    // Dividing by the radii turns the ellipse into a unit circle, so one distance test serves
    // every shape of box.
    const double dx = (p.X - (box.Left + rx)) / rx;
    const double dy = (p.Y - (box.Top + ry)) / ry;
    if (dx * dx + dy * dy > 1.0) return false;
    const double sweep = PieSweep(startAngle, endAngle);
    if (std::abs(sweep) >= 360.0) return true;
    if (sweep == 0.0) return false;
    // Screen y grows downwards, so atan2 of (dy, dx) is already clockwise.
    double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    // A backward sweep is measured from its far end: from 0 to -90 gives from = -90 and span = 90,
    // and a point at -45 has offset 45, inside.
    double from = sweep > 0 ? startAngle : startAngle + sweep;
    const double span = std::abs(sweep);
    double offset = std::fmod(angle - from, 360.0);
    // fmod keeps the sign of its argument: angle -170 with from 100 gives -270, which becomes 90.
    // Both edges of the wedge count as inside.
    if (offset < 0) offset += 360.0;
    return offset <= span;
}

PointF CentredFramePosition(const RectF& workArea, float frameWidth, float frameHeight) {
    const float x = workArea.Left + (workArea.Width - frameWidth) / 2;
    const float y = workArea.Top + (workArea.Height - frameHeight) / 2;
    return {std::max(x, workArea.Left), std::max(y, workArea.Top)};
}

PointF FramePositionOnWorkArea(const RectF& workArea, const RectF& frame) {
    // The far edge first, then the near one: where the frame is the larger, the near
    // edge wins.
    auto along = [](float at, float length, float workAt, float workLength) {
        // On a work area from 0 to 1000, a frame 300 long at 900 moves to 700; one 1200 long gives
        // -200 and is brought back to 0.
        return std::max(std::min(at, workAt + workLength - length), workAt);
    };
    return {along(frame.Left, frame.Width, workArea.Left, workArea.Width),
            along(frame.Top, frame.Height, workArea.Top, workArea.Height)};
}

float FitFactor(float workWidth, float workHeight, float scale, const FrameEdges& frame,
                float clientWidthDp, float clientHeightDp) {
    const float room[2] = {workWidth - frame.Left - frame.Right,
                           workHeight - frame.Top - frame.Bottom};
    const float needed[2] = {clientWidthDp * scale, clientHeightDp * scale};
    float f = 1;
    for (int i = 0; i < 2; ++i) {
        // With 675 pixels of room for a needed 900 the factor is 0.75, and the smaller of the two
        // sides' factors wins. Room that is negative gives a negative factor, which the lower
        // limit below replaces.
        if (needed[i] > room[i] && needed[i] > 0) f = std::min(f, room[i] / needed[i]);
    }
    return std::max(f, minFitFactor);
}

int DevicePixels(float dp, float scale) { return static_cast<int>(std::lround(dp * scale)); }

DeviceRect ReachRect(const RectF& area, float scale) {
    // Floor and ceil round outwards for negative coordinates too, where a plain cast would cut
    // towards zero. At scale 1.5, a span from 10.2 to 20.2 becomes 14 to 32.
    return {static_cast<int>(std::floor(area.Left * scale)) - 1,
            static_cast<int>(std::floor(area.Top * scale)) - 1,
            static_cast<int>(std::ceil(area.Right() * scale)) + 1,
            static_cast<int>(std::ceil(area.Bottom() * scale)) + 1};
}

float BoardLength(float boardDp, int pixels, float scale) {
    // At scale 1.25, a board of 333 DP comes to 416 pixels, and dividing back would give 332.8;
    // the match returns 333 unchanged.
    return pixels == DevicePixels(boardDp, scale) ? boardDp : static_cast<float>(pixels) / scale;
}

int OuterWidthDp(int framePixels, float scale) {
    return static_cast<int>(std::lround(static_cast<float>(framePixels) / scale));
}

}  // namespace ui
