#include "Shapes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Geometry.h"
#include "PlanContext.h"

namespace ui {

void TRectangle::Plan(PlanContext& context) const {
    const RectF box = AbsoluteRect();
    // Only the part being repainted: a board-sized fill for every frame of the pie
    // would cost a software rasterizer the whole board each time.
    const RectF fill = box.Intersected(context.Clip());
    if (!fill.IsEmpty()) context.Add(FillRectangle{fill, Fill()});
    const float t = Stroke().Thickness;
    if (t <= 0) return;
    // The outline is not in the repainted part (a pixel to spare for antialiasing).
    if (box.Inflated(-t).Holds(context.Clip(), 1)) return;
    context.Add(StrokeRectangle{box.Inflated(-t / 2), Stroke().Color, t});
}

void TPie::Plan(PlanContext& context) const {
    const float sweep = PieSweep(startAngle_, endAngle_);
    if (sweep == 0) return;
    const float t = std::max(Stroke().Thickness, 0.0F);
    std::vector<PointF> outline = WedgeOutline(AbsoluteRect().Inflated(-t / 2), startAngle_, sweep);
    if (outline.empty()) return;
    context.Add(WedgeShape{std::move(outline), Fill(), Stroke().Color, t});
}

void TPie::SetStartAngle(float a) {
    if (a == startAngle_) return;
    startAngle_ = a;
    Repaint();
}

void TPie::SetEndAngle(float a) {
    if (a == endAngle_) return;
    endAngle_ = a;
    Repaint();
}

bool TPie::SetAnimatedValue(std::string_view property, float value) {
    if (property == "StartAngle") {
        SetStartAngle(value);
        return true;
    }
    if (property == "EndAngle") {
        SetEndAngle(value);
        return true;
    }
    return TShape::SetAnimatedValue(property, value);
}

}  // namespace ui
