#include "WedgeOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui::win32 {

std::vector<PointF> WedgeOutline(const RectF& oval, float startAngle, float sweep,
                                 float tolerance) {
    std::vector<PointF> points;
    const double rx = oval.Width / 2.0;
    const double ry = oval.Height / 2.0;
    if (rx <= 0 || ry <= 0 || sweep == 0) return points;
    const double cx = oval.Left + rx;
    const double cy = oval.Top + ry;
    const bool full = std::abs(sweep) >= 360;
    const double span = (full ? 360.0 : static_cast<double>(sweep)) * std::numbers::pi / 180.0;

    // The angle step whose chord stays within the tolerance of the larger radius.
    const double r = std::max(rx, ry);
    const double step = 2 * std::acos(std::clamp(1 - tolerance / r, -1.0, 1.0));
    const auto segments =
        static_cast<int>(std::clamp(std::ceil(std::abs(span) / std::max(step, 1e-3)), 1.0, 4096.0));

    points.reserve(static_cast<std::size_t>(segments) + 2);
    if (!full) points.push_back({static_cast<float>(cx), static_cast<float>(cy)});
    const double from = startAngle * std::numbers::pi / 180.0;
    // A full ellipse closes by itself: its last point would repeat the first.
    const int last = full ? segments - 1 : segments;
    for (int i = 0; i <= last; ++i) {
        const double a = from + span * i / segments;
        points.push_back(
            {static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy + ry * std::sin(a))});
    }
    return points;
}

}  // namespace ui::win32
