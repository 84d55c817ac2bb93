#include "ScenePainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../Button.h"
#include "../Geometry.h"
#include "../Image.h"
#include "../Label.h"
#include "../Shapes.h"
#include "Utf16.h"
#include "WedgeOutline.h"

namespace ui::win32 {

namespace {

// Glyph edges smoothed without snapping to the pixel grid: text measured once in DP
// then keeps its size at every scale.
constexpr Gdiplus::TextRenderingHint textHint = Gdiplus::TextRenderingHintAntiAlias;

Gdiplus::Color ToColor(TAlphaColor c) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(c)); }

Gdiplus::Color ToColor(COLORREF c) { return {255, GetRValue(c), GetGValue(c), GetBValue(c)}; }

Gdiplus::RectF ToRectF(const RectF& r) { return {r.Left, r.Top, r.Width, r.Height}; }

// Pens cannot be copied, so the pen is made in place and only its joins set here.
Gdiplus::Pen& Mitred(Gdiplus::Pen& pen) {
    pen.SetLineJoin(Gdiplus::LineJoinMiter);
    return pen;
}

RectF Intersection(const RectF& a, const RectF& b) {
    const float left = std::max(a.Left, b.Left);
    const float top = std::max(a.Top, b.Top);
    const float right = std::min(a.Right(), b.Right());
    const float bottom = std::min(a.Bottom(), b.Bottom());
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

// Whether `inner` holds all of `r`, with a pixel to spare for antialiasing.
bool Inside(const RectF& r, const RectF& inner) {
    return r.Left >= inner.Left + 1 && r.Top >= inner.Top + 1 && r.Right() <= inner.Right() - 1 &&
           r.Bottom() <= inner.Bottom() - 1;
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

RECT DeviceRect(const RectF& r, float scale) {
    return {Round(r.Left * scale), Round(r.Top * scale), Round(r.Right() * scale),
            Round(r.Bottom() * scale)};
}

// Fills a rectangle snapped to whole device pixels, without antialiasing: its edges
// are crisp at every scale, and the fill is a plain run of pixels, cheap for any
// rasteriser (Wine's antialiased one costs tens of milliseconds for the board).
void FillAligned(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, const RectF& r, float scale) {
    const RECT d = DeviceRect(r, scale);
    if (d.right <= d.left || d.bottom <= d.top) return;
    const Gdiplus::SmoothingMode mode = g.GetSmoothingMode();
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    g.FillRectangle(&brush, Gdiplus::RectF(static_cast<float>(d.left) / scale,
                                           static_cast<float>(d.top) / scale,
                                           static_cast<float>(d.right - d.left) / scale,
                                           static_cast<float>(d.bottom - d.top) / scale));
    g.SetSmoothingMode(mode);
}

std::unique_ptr<Gdiplus::StringFormat> CentredFormat(bool wrap) {
    auto format = std::make_unique<Gdiplus::StringFormat>();
    format->SetAlignment(Gdiplus::StringAlignmentCenter);
    format->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // Glyphs that overhang the box are drawn whole, as the other host does.
    format->SetFormatFlags(Gdiplus::StringFormatFlagsNoClip |
                           (wrap ? 0 : Gdiplus::StringFormatFlagsNoWrap));
    return format;
}

// Anti-aliased shapes with pixel centres at half coordinates, so that a 1-DP line
// along a whole-DP edge covers exactly one row of pixels instead of blurring two.
void PrepareQuality(Gdiplus::Graphics& g) {
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetTextRenderingHint(textHint);
    g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
}

}  // namespace

ScenePainter::ScenePainter()
    : wrapped_(CentredFormat(true)),
      singleLine_(CentredFormat(false)),
      measureBitmap_(std::make_unique<Gdiplus::Bitmap>(1, 1, PixelFormat32bppPARGB)),
      measure_(std::make_unique<Gdiplus::Graphics>(measureBitmap_.get())) {
    measure_->SetPageUnit(Gdiplus::UnitPixel);
    PrepareQuality(*measure_);
}

ScenePainter::~ScenePainter() = default;

void ScenePainter::Paint(Gdiplus::Graphics& g, const TForm& form, const PaintTarget& target) {
    PrepareQuality(g);
    const RectF clip{
        static_cast<float>(target.deviceClip.left) / target.scale,
        static_cast<float>(target.deviceClip.top) / target.scale,
        static_cast<float>(target.deviceClip.right - target.deviceClip.left) / target.scale,
        static_cast<float>(target.deviceClip.bottom - target.deviceClip.top) / target.scale};
    form.ForEachToPaint(clip, [&](TControl& control) {
        if (const auto* r = dynamic_cast<const TRectangle*>(&control)) {
            PaintRectangle(g, *r, clip, target.scale);
        } else if (const auto* pie = dynamic_cast<const TPie*>(&control)) {
            PaintPie(g, *pie, target.scale);
        } else if (const auto* image = dynamic_cast<const TImage*>(&control)) {
            PaintImage(g, *image, target.scale);
        } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
            PaintLabel(g, *label);
        } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
            PaintButton(g, *button, form.Pressed() == button, target);
        }
    });
}

void ScenePainter::PaintRectangle(Gdiplus::Graphics& g, const TRectangle& r, const RectF& clip,
                                  float scale) {
    // Only the part being repainted: a board-sized fill for every frame of the pie
    // would cost a software rasteriser (Wine's) the whole board each time.
    const RectF box = r.AbsoluteRect();
    const Gdiplus::SolidBrush fill(ToColor(r.Fill()));
    FillAligned(g, fill, Intersection(box, clip), scale);
    const float t = r.Stroke().Thickness;
    if (t <= 0) return;
    const RectF inner{box.Left + t, box.Top + t, box.Width - 2 * t, box.Height - 2 * t};
    if (Inside(clip, inner)) return;  // the outline is not in the repainted part
    const Gdiplus::SolidBrush stroke(ToColor(r.Stroke().Color));
    // Edges on whole DP, unlike a pen along the middle of the outline: every
    // rasteriser puts them on the same pixels (Wine's rounds pen coordinates).
    if ((r.Stroke().Color >> 24) == 0xFF) {
        // Opaque: four bars, clipped like the fill; the side bars overlap the top and
        // bottom ones, which leaves no seam at fractional scales.
        const RectF bars[] = {{box.Left, box.Top, box.Width, t},
                              {box.Left, box.Bottom() - t, box.Width, t},
                              {box.Left, box.Top, t, box.Height},
                              {box.Right() - t, box.Top, t, box.Height}};
        for (const RectF& bar : bars) {
            const RectF visible = Intersection(bar, clip);
            if (!visible.IsEmpty()) FillAligned(g, stroke, visible, scale);
        }
        return;
    }
    // Translucent: one ring, so that no pixel is covered twice.
    Gdiplus::GraphicsPath ring(Gdiplus::FillModeAlternate);
    ring.AddRectangle(ToRectF(box));
    ring.AddRectangle(ToRectF(inner));
    g.FillPath(&stroke, &ring);
}

void ScenePainter::PaintPie(Gdiplus::Graphics& g, const TPie& pie, float scale) {
    const float sweep = PieSweep(pie.StartAngle(), pie.EndAngle());
    if (sweep == 0) return;
    const float thickness = pie.Stroke().Thickness;
    const RectF box = pie.AbsoluteRect();
    // The outline sits inside the box: a pen of width t strokes the box shrunk by t/2.
    const RectF oval{box.Left + thickness / 2, box.Top + thickness / 2, box.Width - thickness,
                     box.Height - thickness};
    // A tenth of a device pixel: finer than antialiasing can show.
    const std::vector<PointF> outline = WedgeOutline(oval, pie.StartAngle(), sweep, 0.1f / scale);
    if (outline.size() < 3) return;
    std::vector<Gdiplus::PointF> points;
    points.reserve(outline.size());
    for (const PointF& p : outline) points.emplace_back(p.X, p.Y);
    const auto count = static_cast<INT>(points.size());
    const Gdiplus::SolidBrush fill(ToColor(pie.Fill()));
    g.FillPolygon(&fill, points.data(), count);
    if (thickness <= 0) return;
    Gdiplus::Pen pen(ToColor(pie.Stroke().Color), thickness);
    g.DrawPolygon(&Mitred(pen), points.data(), count);
}

void ScenePainter::PaintImage(Gdiplus::Graphics& g, const TImage& image, float scale) {
    const TPicture* picture = image.Bitmap();
    if (!picture) return;
    Gdiplus::Bitmap* source = pictures_.Decoded(*picture);
    if (!source) return;
    const RectF target = FitRect(image.AbsoluteRect(), static_cast<float>(source->GetWidth()),
                                 static_cast<float>(source->GetHeight()));
    const RECT device = DeviceRect(target, scale);
    Gdiplus::Bitmap* scaled =
        pictures_.Scaled(*picture, device.right - device.left, device.bottom - device.top);
    if (!scaled) return;
    // Already at its device size: copied pixel for pixel, outside the DP transform.
    Gdiplus::Matrix world;
    g.GetTransform(&world);
    g.ResetTransform();
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.DrawImage(scaled, static_cast<INT>(device.left), static_cast<INT>(device.top),
                static_cast<INT>(scaled->GetWidth()), static_cast<INT>(scaled->GetHeight()));
    g.SetTransform(&world);
}

void ScenePainter::PaintLabel(Gdiplus::Graphics& g, const TLabel& label) {
    const std::wstring text = Widen(label.Text());
    const Gdiplus::SolidBrush brush(ToColor(label.FontColor()));
    g.DrawString(text.c_str(), static_cast<INT>(text.size()), &fonts_.Resolve(label.Font()),
                 ToRectF(label.AbsoluteRect()), wrapped_.get(), &brush);
}

void ScenePainter::PaintButton(Gdiplus::Graphics& g, const TButton& button, bool pressed,
                               const PaintTarget& target) {
    // The system draws the panel with GDI in device pixels; GDI+ draws the text,
    // wrapped, which a system push button would not do.
    const RECT box = DeviceRect(button.AbsoluteRect(), target.scale);
    HDC dc = g.GetHDC();
    const ButtonPainter::Panel panel =
        buttons_.Draw(dc, box, target.deviceClip, pressed, target.window, target.dpi);
    g.ReleaseHDC(dc);

    const float s = target.scale;
    const Gdiplus::RectF contents(
        static_cast<float>(panel.contents.left) / s, static_cast<float>(panel.contents.top) / s,
        static_cast<float>(panel.contents.right - panel.contents.left) / s,
        static_cast<float>(panel.contents.bottom - panel.contents.top) / s);
    const std::wstring text = Widen(button.Text());
    const Gdiplus::SolidBrush brush(ToColor(panel.textColor));
    g.DrawString(text.c_str(), static_cast<INT>(text.size()), &fonts_.Resolve(button.Font()),
                 contents, button.WordWrap() ? wrapped_.get() : singleLine_.get(), &brush);
}

float ScenePainter::WrappedHeight(std::string_view utf8, const TFont& font, float width) {
    const Gdiplus::Font& f = fonts_.Resolve(font);
    const std::wstring text = Widen(utf8);
    Gdiplus::RectF bounds;
    measure_->MeasureString(text.c_str(), static_cast<INT>(text.size()), &f,
                            Gdiplus::RectF(0, 0, width, 1e6f), wrapped_.get(), &bounds);
    const float line = f.GetHeight(measure_.get());
    return std::ceil(std::max(bounds.Height, line));
}

}  // namespace ui::win32
