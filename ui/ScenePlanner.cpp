#include "ScenePlanner.h"

#include "Form.h"
#include "PlanContext.h"

namespace ui {

namespace {

// How near, in DP, another primitive may come to a picture without reaching its pixels,
// once hosts have rounded both out to device pixels and added their antialiased rims:
// two device pixels of a window shrunk to half its size.
constexpr float backdropMargin = 4;

// The colour under a picture drawn into `box` after the plan's first `index`
// primitives: the opaque fill painted last beneath the part of the box being painted,
// with nothing reaching into that part since.
TAlphaColor BackdropUnder(const PaintPlan& plan, std::size_t index, const RectF& box) {
    const RectF painted = box.Inflated(backdropMargin).Intersected(plan.Clip);
    if (painted.IsEmpty()) return claNull;
    for (std::size_t i = index; i-- > 0;) {
        const Primitive& below = plan.Primitives[i];
        if (!PaintedBounds(below).Intersects(painted)) continue;
        // An outline paints only its ring: the board's edge around the whole window.
        if (const auto* outline = std::get_if<StrokeRectangle>(&below);
            outline && outline->Path.Inflated(-outline->Thickness / 2).Holds(painted, 1)) {
            continue;
        }
        const auto* fill = std::get_if<FillRectangle>(&below);
        const bool covers =
            fill && (fill->Color >> 24) == 0xFF && fill->Box.Intersected(painted) == painted;
        return covers ? fill->Color : claNull;
    }
    return claNull;
}

}  // namespace

std::vector<PictureDraw> ScenePlanner::PlanPictures(const TForm& form, const RectF& dirty,
                                                    float deviceScale) {
    PaintPlan plan;
    plan.Clip = dirty;
    PlanContext context(plan, form, deviceScale, nullptr, nullptr);
    form.ForEachToPaint(dirty, [&](const TControl& control) { control.Plan(context); });
    std::vector<PictureDraw> pictures;
    for (Primitive& primitive : plan.Primitives) {
        if (auto* picture = std::get_if<PictureDraw>(&primitive)) pictures.push_back(*picture);
    }
    return pictures;
}

PaintPlan ScenePlanner::Plan(const TForm& form, const RectF& dirty,
                             const PlatformMetrics& platform) {
    PaintPlan plan;
    plan.Clip = dirty;
    PlanContext context(plan, form, platform.DeviceScale(), &platform, &text_);
    form.ForEachToPaint(dirty, [&](const TControl& control) { control.Plan(context); });
    for (std::size_t i = 0; i < plan.Primitives.size(); ++i) {
        if (auto* picture = std::get_if<PictureDraw>(&plan.Primitives[i])) {
            picture->Backdrop = BackdropUnder(plan, i, picture->Box);
        } else if (auto* wedge = std::get_if<WedgeShape>(&plan.Primitives[i])) {
            wedge->Backdrop = BackdropUnder(plan, i, PaintedBounds(*wedge));
        }
    }
    return plan;
}

}  // namespace ui
