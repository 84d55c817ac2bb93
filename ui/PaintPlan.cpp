#include "PaintPlan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace ui {

namespace {

// How far, in parts of the font's size, a glyph may reach past its line's box: an
// italic's overhang, an accent above the ascent.
constexpr float glyphOverhang = 0.25F;

// FNV-1a over the bytes of every number and text.
class Fnv {
public:
    void Bits(std::uint64_t bits, int bytes) {
        for (int i = 0; i < bytes; ++i) Byte((bits >> (8 * i)) & 0xFFU);
    }
    // By copy: the web build's library has no std::bit_cast.
    void Number(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Bits(bits, 4);
    }
    void Number(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Bits(bits, 8);
    }
    void Colour(TAlphaColor colour) { Bits(colour, 4); }
    void Text(std::string_view text) {
        for (const char c : text) Byte(static_cast<unsigned char>(c));
        // Ends the text, so that two texts and the numbers after them cannot run together.
        Byte(0);
    }
    [[nodiscard]] std::size_t Value() const { return static_cast<std::size_t>(hash_); }

private:
    void Byte(std::uint64_t byte) { hash_ = (hash_ ^ byte) * 1099511628211ULL; }
    std::uint64_t hash_ = 14695981039346656037ULL;
};

// How far, in pen widths, a miter join may reach past its corner: GDI+'s default limit
// (Qt's is two). The pie's other joins, of about a right angle or wider, stay within
// half a width of the outline's box.
constexpr float miterReach = 10;

RectF Around(const std::vector<PointF>& points) {
    if (points.empty()) return {};
    float l = points.front().X;
    float t = points.front().Y;
    float r = l;
    float b = t;
    for (const PointF& p : points) {
        l = std::min(l, p.X);
        t = std::min(t, p.Y);
        r = std::max(r, p.X);
        b = std::max(b, p.Y);
    }
    return {l, t, r - l, b - t};
}

}  // namespace

RectF PaintedBounds(const Primitive& primitive) {
    return std::visit(
        [](const auto& p) -> RectF {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, FillRectangle> || std::is_same_v<T, PictureDraw>) {
                return p.Box;
            } else if constexpr (std::is_same_v<T, StrokeRectangle>) {
                return p.Path.Inflated(p.Thickness / 2);
            } else if constexpr (std::is_same_v<T, WedgeShape>) {
                if (p.Outline.empty()) return RectF{};
                // The join at the centre is as sharp as the sweep is small; its miter
                // reaches as far as the painter's limit lets it.
                const PointF centre = p.Outline.front();
                return Around(p.Outline)
                    .Inflated(p.Thickness / 2)
                    .United(RectF{centre.X, centre.Y, 0, 0}.Inflated(p.Thickness * miterReach));
            } else if constexpr (std::is_same_v<T, TextLine>) {
                return p.Box.Inflated(p.Font.Size * glyphOverhang);
            } else {
                static_assert(std::is_same_v<T, ButtonPanel>);
                return p.Box;
            }
        },
        primitive);
}
std::size_t HashOf(const WedgeShape& wedge, double scale) {
    Fnv hash;
    for (const PointF& point : wedge.Outline) {
        hash.Number(point.X);
        hash.Number(point.Y);
    }
    hash.Colour(wedge.Fill);
    hash.Colour(wedge.Stroke);
    hash.Number(wedge.Thickness);
    hash.Colour(wedge.Backdrop);
    hash.Number(scale);
    return hash.Value();
}

std::size_t HashOf(const TextLine& line, double scale) {
    Fnv hash;
    hash.Text(line.Text);
    hash.Text(line.Font.Face);
    hash.Number(line.Font.Size);
    hash.Colour(line.Color);
    hash.Number(line.Box.Left);
    hash.Number(line.Box.Top);
    hash.Number(line.Box.Width);
    hash.Number(line.Box.Height);
    hash.Number(line.Baseline);
    hash.Number(scale);
    return hash.Value();
}

PaintPlan PartOf(const PaintPlan& whole, const RectF& area) {
    PaintPlan part;
    part.Clip = area.Intersected(whole.Clip);
    if (part.Clip.IsEmpty()) return part;
    for (const Primitive& primitive : whole.Primitives) {
        if (!PaintedBounds(primitive).Intersects(part.Clip)) continue;
        if (const auto* fill = std::get_if<FillRectangle>(&primitive)) {
            // A board-sized fill for every frame of the pie would cost a software
            // rasterizer the whole board each time.
            part.Primitives.emplace_back(
                FillRectangle{fill->Box.Intersected(part.Clip), fill->Color});
            continue;
        }
        if (const auto* stroke = std::get_if<StrokeRectangle>(&primitive);
            // Within its ring, with a pixel to spare for antialiasing.
            stroke && stroke->Path.Inflated(-stroke->Thickness / 2).Holds(part.Clip, 1)) {
            continue;
        }
        part.Primitives.push_back(primitive);
    }
    return part;
}

}  // namespace ui
