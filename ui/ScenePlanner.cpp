#include "ScenePlanner.h"

#include <algorithm>
#include <map>
#include <string>

#include "Button.h"
#include "Form.h"
#include "Geometry.h"
#include "Image.h"
#include "Label.h"
#include "PlanDiff.h"
#include "SceneTexts.h"
#include "Shapes.h"

namespace ui {

namespace {

// Whether `r` lies inside `inner` with a pixel to spare for antialiasing.
bool Inside(const RectF& r, const RectF& inner) {
    return r.Left >= inner.Left + 1 && r.Top >= inner.Top + 1 && r.Right() <= inner.Right() - 1 &&
           r.Bottom() <= inner.Bottom() - 1;
}

void PlanRectangle(const TRectangle& r, PaintPlan& plan) {
    const RectF box = r.AbsoluteRect();
    // Only the part being repainted: a board-sized fill for every frame of the pie
    // would cost a software rasterizer the whole board each time.
    const RectF fill = box.Intersected(plan.Clip);
    if (!fill.IsEmpty()) plan.Primitives.emplace_back(FillRectangle{fill, r.Fill()});
    const float t = r.Stroke().Thickness;
    if (t <= 0) return;
    const RectF inner = box.Inflated(-t);
    if (Inside(plan.Clip, inner)) return;  // the outline is not in the repainted part
    plan.Primitives.emplace_back(StrokeRectangle{box.Inflated(-t / 2), r.Stroke().Color, t});
}

void PlanPie(const TPie& pie, PaintPlan& plan) {
    const float sweep = PieSweep(pie.StartAngle(), pie.EndAngle());
    if (sweep == 0) return;
    const float t = std::max(pie.Stroke().Thickness, 0.0f);
    std::vector<PointF> outline =
        WedgeOutline(pie.AbsoluteRect().Inflated(-t / 2), pie.StartAngle(), sweep);
    if (outline.empty()) return;
    plan.Primitives.emplace_back(WedgeShape{std::move(outline), pie.Fill(), pie.Stroke().Color, t});
}

void PlanImage(const TImage& image, float deviceScale, PaintPlan& plan) {
    const TPicture* picture = image.Bitmap();
    if (!picture) return;
    const PixelSize size = PictureSize(*picture);
    const RectF fit = FitRect(image.AbsoluteRect(), static_cast<float>(size.Width),
                              static_cast<float>(size.Height));
    if (fit.IsEmpty()) return;
    plan.Primitives.emplace_back(
        PictureDraw{&RenderingFor(*picture, fit.Width, fit.Height, deviceScale), fit});
}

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
            outline && Inside(painted, outline->Path.Inflated(-outline->Thickness / 2))) {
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
    form.ForEachToPaint(dirty, [&](TControl& control) {
        if (const auto* image = dynamic_cast<const TImage*>(&control)) {
            PlanImage(*image, deviceScale, plan);
        }
    });
    std::vector<PictureDraw> pictures;
    for (Primitive& primitive : plan.Primitives) {
        pictures.push_back(std::get<PictureDraw>(std::move(primitive)));
    }
    return pictures;
}

PaintPlan ScenePlanner::Plan(const TForm& form, const RectF& dirty,
                             const PlatformMetrics& platform) {
    PaintPlan plan;
    plan.Clip = dirty;
    std::map<std::string, std::string> samples;
    auto sample = [&](const TFont& font) -> const std::string& {
        auto it = samples.find(font.Family);
        if (it == samples.end()) {
            it = samples.emplace(font.Family, CoverageSample(form, font.Family)).first;
        }
        return it->second;
    };
    form.ForEachToPaint(dirty, [&](TControl& control) {
        if (const auto* r = dynamic_cast<const TRectangle*>(&control)) {
            PlanRectangle(*r, plan);
        } else if (const auto* pie = dynamic_cast<const TPie*>(&control)) {
            PlanPie(*pie, plan);
        } else if (const auto* image = dynamic_cast<const TImage*>(&control)) {
            PlanImage(*image, platform.DeviceScale(), plan);
        } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
            for (TextLine& line : text_.Lay(label->Text(), label->Font(), sample(label->Font()),
                                            label->FontColor(), label->AbsoluteRect(), true)) {
                plan.Primitives.emplace_back(std::move(line));
            }
        } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
            const RectF box = button->AbsoluteRect();
            const bool pressed = form.Pressed() == button;
            const ButtonLook look = platform.Button(box, pressed);
            const bool focused = form.Focused() == button &&
                                 (form.KeyboardUsed() || !platform.FocusHiddenUntilKeyboard());
            plan.Primitives.emplace_back(
                ButtonPanel{box, pressed, platform.WindowActive(), focused,
                            text_.Lay(button->Text(), button->Font(), sample(button->Font()),
                                      look.TextColor, look.Contents, button->WordWrap())});
        }
    });
    for (std::size_t i = 0; i < plan.Primitives.size(); ++i) {
        if (auto* picture = std::get_if<PictureDraw>(&plan.Primitives[i])) {
            picture->Backdrop = BackdropUnder(plan, i, picture->Box);
        }
    }
    return plan;
}

}  // namespace ui
