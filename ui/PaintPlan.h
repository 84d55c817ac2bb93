#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "Picture.h"
#include "TextMeasure.h"
#include "Types.h"

// What a paint puts on screen, worked out once by the layer, in client DP: a list of
// primitives in paint order that every host replays with its own rasterizer.
namespace ui {

struct FillRectangle {
    RectF Box;
    TAlphaColor Color = claWhite;
    friend bool operator==(const FillRectangle&, const FillRectangle&) = default;
};

// A pen of `Thickness` along `Path`, the box already shrunk by half the thickness, so
// that the outline lies inside the shape's box.
struct StrokeRectangle {
    RectF Path;
    TAlphaColor Color = claBlack;
    float Thickness = 1;
    friend bool operator==(const StrokeRectangle&, const StrokeRectangle&) = default;
};

// A pie wedge as one closed polygon (centre, arc, centre), filled, then outlined.
// `Backdrop` is as a picture's: the opaque colour under the whole of its painted bounds,
// or claNull; over it a host may keep the wedge already drawn.
struct WedgeShape {
    std::vector<PointF> Outline;
    TAlphaColor Fill = claWhite;
    TAlphaColor Stroke = claBlack;
    float Thickness = 1;
    TAlphaColor Backdrop = claNull;
    friend bool operator==(const WedgeShape&, const WedgeShape&) = default;
};

// A picture scaled into `Box`, which already keeps its aspect ratio. `Picture` is the
// rendering chosen for the paint's device scale: it has at least the device pixels the
// box covers when the picture has such a rendering, so hosts only ever shrink it.
// `Backdrop` is the opaque colour that the paint has put under the whole box, with
// nothing else drawn there since, or claNull when it is not one colour: a host may keep
// the picture already drawn over it and copy that, the same pixels as blending the
// picture each time, at the cost of a copy (a software blend is many times slower).
struct PictureDraw {
    const TPicture* Picture = nullptr;
    RectF Box;
    TAlphaColor Backdrop = claNull;
    friend bool operator==(const PictureDraw&, const PictureDraw&) = default;
};

// One line of text, broken and placed: `Box` is the line's own advance and height,
// `Baseline` where its glyphs stand.
struct TextLine {
    std::string Text;
    FontFace Font;
    TAlphaColor Color = claBlack;
    RectF Box;
    float Baseline = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// A push button: the platform's panel in its state, and its text placed inside the
// contents rectangle that the platform reported. `Focused` asks for the platform's
// focus cue: the button has the focus, and the platform shows it now.
struct ButtonPanel {
    RectF Box;
    bool Pressed = false;
    bool Active = false;
    bool Focused = false;
    std::vector<TextLine> Lines;
    friend bool operator==(const ButtonPanel&, const ButtonPanel&) = default;
};

using Primitive =
    std::variant<FillRectangle, StrokeRectangle, WedgeShape, PictureDraw, TextLine, ButtonPanel>;

struct PaintPlan {
    // The region being painted; nothing is drawn outside it.
    RectF Clip;
    std::vector<Primitive> Primitives;
    friend bool operator==(const PaintPlan&, const PaintPlan&) = default;
};

// The box, in client DP, that a primitive's pixels can reach: its geometry, the outer
// half of its pen, and a margin for glyphs that reach past their line's advance. A
// host rounds it out to whole pixels, and adds the rim that antialiasing touches when
// it draws the scene scaled.
[[nodiscard]] RectF PaintedBounds(const Primitive& primitive);

// A hash of what a primitive draws at `scale` device pixels per DP, for a host that
// keeps it drawn: equal primitives at equal scales hash alike, and a collision only
// keeps a value where it need not be.
[[nodiscard]] std::size_t HashOf(const WedgeShape& wedge, double scale);
[[nodiscard]] std::size_t HashOf(const TextLine& line, double scale);

// The part of `whole` that a paint of `area` (client DP) needs: the primitives whose
// pixels can reach it, in order, with rectangles cut to it and an outline left out
// where the area lies inside its ring. The same pixels inside `area` as `whole`.
[[nodiscard]] PaintPlan PartOf(const PaintPlan& whole, const RectF& area);

}  // namespace ui
