#include "ScenePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "../Geometry.h"
#include "../PaintPlan.h"
#include "Dib.h"
#include "ThemeMetrics.h"
#include "Utf16.h"

namespace ui::win32 {

namespace {

Gdiplus::Color ToColor(TAlphaColor c) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(c)); }

Gdiplus::RectF ToRectF(const RectF& r) { return {r.Left, r.Top, r.Width, r.Height}; }

bool Opaque(TAlphaColor c) { return (c >> 24) == 0xFF; }

COLORREF ToColorRef(TAlphaColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The same pixels as FillAligned, for an opaque colour on the target's device: GDI
// fills a rectangle of whole pixels exactly as GDI+ does without antialiasing.
void FillDevice(const RectF& r, TAlphaColor color, const PaintTarget& target) {
    RECT d = ThemeMetrics::PixelRect(r, target.scale);
    if (!IntersectRect(&d, &d, &target.deviceClip)) return;
    SetDCBrushColor(target.device, ToColorRef(color));
    FillRect(target.device, &d, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Fills a rectangle snapped to whole device pixels, without antialiasing: its edges
// are crisp at every scale, and the fill is a plain run of pixels, cheap for any
// rasteriser (Wine's antialiased one costs tens of milliseconds for the board).
void FillAligned(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, const RectF& r, float scale) {
    const RECT d = ThemeMetrics::PixelRect(r, scale);
    if (d.right <= d.left || d.bottom <= d.top) return;
    const Gdiplus::SmoothingMode mode = g.GetSmoothingMode();
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    g.FillRectangle(&brush, Gdiplus::RectF(static_cast<float>(d.left) / scale,
                                           static_cast<float>(d.top) / scale,
                                           static_cast<float>(d.right - d.left) / scale,
                                           static_cast<float>(d.bottom - d.top) / scale));
    g.SetSmoothingMode(mode);
}

// Anti-aliased shapes with pixel centres at half coordinates, so that a 1-DP line
// along a whole-DP edge covers exactly one row of pixels instead of blurring two.
// Glyph edges smoothed without snapping to the pixel grid: text measured once in DP
// then keeps its size at every scale.
void PrepareQuality(Gdiplus::Graphics& g) {
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
}

}  // namespace

ScenePainter::~ScenePainter() {
    if (sourceDc_) DeleteDC(sourceDc_);
}

void ScenePainter::Paint(Gdiplus::Graphics& g, const PaintPlan& plan, const PaintTarget& target) {
    PrepareQuality(g);
    for (const Primitive& primitive : plan.Primitives) {
        std::visit(
            [&](const auto& item) {
                using Item = std::decay_t<decltype(item)>;
                if constexpr (std::is_same_v<Item, StrokeRectangle>) {
                    Draw(g, item, plan.Clip, target);
                } else if constexpr (std::is_same_v<Item, TextLine> ||
                                     std::is_same_v<Item, WedgeShape>) {
                    if (target.device) {
                        DrawOnDevice(item, target);
                    } else {
                        Draw(g, item);
                    }
                } else {
                    Draw(g, item, target);
                }
            },
            primitive);
    }
}

void ScenePainter::Draw(Gdiplus::Graphics& g, const FillRectangle& fill,
                        const PaintTarget& target) {
    if (target.device && Opaque(fill.Color)) {
        FillDevice(fill.Box, fill.Color, target);
        return;
    }
    const Gdiplus::SolidBrush brush(ToColor(fill.Color));
    FillAligned(g, brush, fill.Box, target.scale);
}

void ScenePainter::Draw(Gdiplus::Graphics& g, const StrokeRectangle& stroke, const RectF& clip,
                        const PaintTarget& target) {
    const float t = stroke.Thickness;
    const RectF outer = stroke.Path.Inflated(t / 2);
    const RectF inner = stroke.Path.Inflated(-t / 2);
    const Gdiplus::SolidBrush brush(ToColor(stroke.Color));
    // Edges on whole DP, unlike a pen along the middle of the outline: every
    // rasteriser puts them on the same pixels (Wine's rounds pen coordinates).
    if ((stroke.Color >> 24) == 0xFF) {
        // Opaque: four bars, clipped to the repainted part; the side bars overlap the
        // top and bottom ones, which leaves no seam at fractional scales.
        const RectF bars[] = {{outer.Left, outer.Top, outer.Width, t},
                              {outer.Left, outer.Bottom() - t, outer.Width, t},
                              {outer.Left, outer.Top, t, outer.Height},
                              {outer.Right() - t, outer.Top, t, outer.Height}};
        for (const RectF& bar : bars) {
            const RectF visible = bar.Intersected(clip);
            if (visible.IsEmpty()) continue;
            if (target.device) {
                FillDevice(visible, stroke.Color, target);
            } else {
                FillAligned(g, brush, visible, target.scale);
            }
        }
        return;
    }
    // Translucent: one ring, so that no pixel is covered twice.
    Gdiplus::GraphicsPath ring(Gdiplus::FillModeAlternate);
    ring.AddRectangle(ToRectF(outer));
    ring.AddRectangle(ToRectF(inner));
    g.FillPath(&brush, &ring);
}

// Always a polygon, never a GDI+ pie or arc: GDI+ draws those from Bezier curves, and
// Wine's GDI+ flattens them by a recursion that, for some sweeps, never ends and
// overflows the stack.
void ScenePainter::Draw(Gdiplus::Graphics& g, const WedgeShape& wedge) {
    if (wedge.Outline.size() < 3) return;
    std::vector<Gdiplus::PointF> points;
    points.reserve(wedge.Outline.size());
    for (const PointF& p : wedge.Outline) points.emplace_back(p.X, p.Y);
    const auto count = static_cast<INT>(points.size());
    const Gdiplus::SolidBrush fill(ToColor(wedge.Fill));
    g.FillPolygon(&fill, points.data(), count);
    if (wedge.Thickness <= 0) return;
    Gdiplus::Pen pen(ToColor(wedge.Stroke), wedge.Thickness);
    pen.SetLineJoin(Gdiplus::LineJoinMiter);
    g.DrawPolygon(&pen, points.data(), count);
}

std::size_t ScenePainter::WedgeHash::operator()(const WedgeKey& key) const {
    return HashOf(key.wedge, key.scale);
}

void ScenePainter::DrawOnDevice(const WedgeShape& wedge, const PaintTarget& target) {
    WedgeKey key{wedge, target.scale};
    RenderedWedge* rendered = wedges_.Find(key);
    if (!rendered) {
        RenderedWedge made;
        const RECT device = AsRect(ReachRect(PaintedBounds(wedge), target.scale));
        const int width = device.right - device.left;
        const int height = device.bottom - device.top;
        void* bits = nullptr;
        made.bitmap.reset(width > 0 && height > 0 ? CreateTopDownDib(nullptr, width, height, &bits)
                                                  : nullptr);
        if (made.bitmap) {
            // Transparent to begin with, as a new DIB section is; moved by whole device
            // pixels, the wedge falls on the same pixels as it would on the device.
            Gdiplus::Bitmap surface(width, height, width * 4, PixelFormat32bppPARGB,
                                    static_cast<BYTE*>(bits));
            Gdiplus::Graphics g(&surface);
            PrepareQuality(g);
            g.TranslateTransform(static_cast<float>(-device.left), static_cast<float>(-device.top));
            g.ScaleTransform(target.scale, target.scale);
            Draw(g, wedge);
        }
        made.pixels = {made.bitmap.get(), width, height, false};
        made.at = {device.left, device.top};
        rendered = &wedges_.Insert(std::move(key), std::move(made));
    }
    if (!rendered->pixels.bitmap) return;
    Blit(rendered->pixels, RECT{0, 0, rendered->pixels.width, rendered->pixels.height},
         rendered->at, target);
}

void ScenePainter::Draw(Gdiplus::Graphics& g, const PictureDraw& picture,
                        const PaintTarget& target) {
    if (!picture.Picture) return;
    const RECT device = ThemeMetrics::PixelRect(picture.Box, target.scale);
    if (target.device) {
        if (const PictureCache::Pixels* pixels =
                pictures_.ScaledPixels(*picture.Picture, device.right - device.left,
                                       device.bottom - device.top, picture.Backdrop)) {
            Blit(*pixels, RECT{0, 0, pixels->width, pixels->height}, {device.left, device.top},
                 target);
        }
        return;
    }
    Gdiplus::Bitmap* scaled =
        pictures_.Scaled(*picture.Picture, device.right - device.left, device.bottom - device.top);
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

void ScenePainter::Blit(const PictureCache::Pixels& source, const RECT& from, POINT at,
                        const PaintTarget& target) {
    RECT area{at.x, at.y, at.x + from.right - from.left, at.y + from.bottom - from.top};
    if (!IntersectRect(&area, &area, &target.deviceClip)) return;
    if (!sourceDc_) sourceDc_ = CreateCompatibleDC(target.device);
    if (!sourceDc_) return;
    const HGDIOBJ original = SelectObject(sourceDc_, source.bitmap);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int fromX = from.left + area.left - at.x;
    const int fromY = from.top + area.top - at.y;
    if (source.opaque) {
        BitBlt(target.device, area.left, area.top, width, height, sourceDc_, fromX, fromY, SRCCOPY);
    } else {
        // Premultiplied, as GDI+ keeps it: over what is below, as GDI+ would draw it.
        const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(target.device, area.left, area.top, width, height, sourceDc_, fromX, fromY,
                      width, height, over);
    }
    SelectObject(sourceDc_, original);
}

const ScenePainter::RenderedLine* ScenePainter::Rendered(const TextLine& line, float scale) {
    LineKey key{line.Text, line.Font.Face, line.Font.Size, line.Color, scale};
    if (const RenderedLine* kept = lines_.Find(key)) return kept->pixels.bitmap ? kept : nullptr;
    // Kept even when it draws nothing, so that it is not rendered again to find out.
    RenderedLine& rendered = lines_.Insert(std::move(key), RenderedLine{});

    // Room around the line's box for what its glyphs reach beyond it.
    const int margin = static_cast<int>(std::ceil(line.Font.Size * scale / 2)) + 2;
    const int width = static_cast<int>(std::ceil(line.Box.Width * scale)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(line.Box.Height * scale)) + 2 * margin;
    void* bits = nullptr;
    HBITMAP dib = CreateTopDownDib(nullptr, width, height, &bits);
    if (!dib) return nullptr;
    {
        // Transparent to begin with, as a new DIB section is.
        Gdiplus::Bitmap surface(width, height, width * 4, PixelFormat32bppPARGB,
                                static_cast<BYTE*>(bits));
        Gdiplus::Graphics g(&surface);
        PrepareQuality(g);
        g.TranslateTransform(static_cast<float>(margin), static_cast<float>(margin));
        g.ScaleTransform(scale, scale);
        TextLine atOrigin = line;
        atOrigin.Box.Left = 0;
        atOrigin.Box.Top = 0;
        Draw(g, atOrigin);
    }
    // Only the inked pixels are copied each time.
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    RECT ink{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)] >>
                 24) == 0) {
                continue;
            }
            ink.left = std::min<LONG>(ink.left, x);
            ink.top = std::min<LONG>(ink.top, y);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    if (ink.right <= ink.left) {
        DeleteObject(dib);
        return nullptr;
    }
    rendered.bitmap.reset(dib);
    rendered.pixels = {dib, width, height, false};
    rendered.ink = ink;
    rendered.offset = {ink.left - margin, ink.top - margin};
    return &rendered;
}

std::size_t ScenePainter::LineHash::operator()(const LineKey& key) const {
    return std::hash<std::string>{}(std::get<0>(key)) ^
           (std::hash<std::string>{}(std::get<1>(key)) << 1U) ^
           (std::hash<float>{}(std::get<2>(key) * std::get<4>(key)) << 2U) ^ std::get<3>(key);
}

void ScenePainter::DrawOnDevice(const TextLine& line, const PaintTarget& target) {
    const RenderedLine* rendered = Rendered(line, target.scale);
    if (!rendered) return;
    const POINT origin{static_cast<LONG>(std::lround(line.Box.Left * target.scale)),
                       static_cast<LONG>(std::lround(line.Box.Top * target.scale))};
    Blit(rendered->pixels, rendered->ink,
         {origin.x + rendered->offset.x, origin.y + rendered->offset.y}, target);
}

void ScenePainter::Draw(Gdiplus::Graphics& g, const TextLine& line) {
    const std::wstring text = Widen(line.Text);
    const Gdiplus::SolidBrush brush(ToColor(line.Color));
    g.DrawString(text.c_str(), static_cast<INT>(text.size()), &fonts_.Font(line.Font),
                 Gdiplus::PointF(line.Box.Left, line.Box.Top), &fonts_.Format(), &brush);
}

void ScenePainter::Draw(Gdiplus::Graphics& g, const ButtonPanel& button,
                        const PaintTarget& target) {
    // The system draws the panel with GDI in device pixels; GDI+ draws the lines the
    // layer placed inside the panel's contents.
    HDC dc = g.GetHDC();
    buttons_.Draw(dc, ThemeMetrics::PixelRect(button.Box, target.scale), target.deviceClip,
                  button.Pressed, button.Focused, target.window, target.dpi);
    g.ReleaseHDC(dc);
    for (const TextLine& line : button.Lines) {
        if (target.device) {
            DrawOnDevice(line, target);
        } else {
            Draw(g, line);
        }
    }
}

}  // namespace ui::win32
