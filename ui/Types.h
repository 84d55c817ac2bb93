#pragma once

#include <cstdint>
#include <string>

// Value types shared by the scene model and its hosts. Positions and sizes are
// device-independent pixels (1/96 inch) as single floats, like the rest of the scene.
namespace ui {

struct PointF {
    float X = 0;
    float Y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct RectF {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;

    [[nodiscard]] float Right() const { return Left + Width; }
    [[nodiscard]] float Bottom() const { return Top + Height; }
    [[nodiscard]] bool Contains(PointF p) const {
        return p.X >= Left && p.X < Right() && p.Y >= Top && p.Y < Bottom();
    }
    [[nodiscard]] bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    // Whether `r` lies inside this box with `margin` to spare all round.
    [[nodiscard]] bool Holds(const RectF& r, float margin = 0) const {
        return r.Left >= Left + margin && r.Top >= Top + margin && r.Right() <= Right() - margin &&
               r.Bottom() <= Bottom() - margin;
    }
    [[nodiscard]] RectF Inflated(float d) const {
        return {Left - d, Top - d, Width + 2 * d, Height + 2 * d};
    }
    [[nodiscard]] RectF United(const RectF& o) const;
    // The part both cover; empty (zero-sized) where they do not meet.
    [[nodiscard]] RectF Intersected(const RectF& o) const;
    // Whether the two share any area; with `touching`, boxes that only touch along
    // an edge or at a corner count as well.
    [[nodiscard]] bool Intersects(const RectF& o, bool touching = false) const {
        if (touching) {
            return Left <= o.Right() && o.Left <= Right() && Top <= o.Bottom() && o.Top <= Bottom();
        }
        return Left < o.Right() && o.Left < Right() && Top < o.Bottom() && o.Top < Bottom();
    }
    friend bool operator==(const RectF&, const RectF&) = default;
};

inline RectF RectF::United(const RectF& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    const float l = Left < o.Left ? Left : o.Left;
    const float t = Top < o.Top ? Top : o.Top;
    const float r = Right() > o.Right() ? Right() : o.Right();
    const float b = Bottom() > o.Bottom() ? Bottom() : o.Bottom();
    return {l, t, r - l, b - t};
}

inline RectF RectF::Intersected(const RectF& o) const {
    const float l = Left > o.Left ? Left : o.Left;
    const float t = Top > o.Top ? Top : o.Top;
    const float r = Right() < o.Right() ? Right() : o.Right();
    const float b = Bottom() < o.Bottom() ? Bottom() : o.Bottom();
    return {l, t, r > l ? r - l : 0, b > t ? b - t : 0};
}

// A box of whole device pixels; Right and Bottom lie just past it.
struct DeviceRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    [[nodiscard]] int Width() const { return Right - Left; }
    [[nodiscard]] int Height() const { return Bottom - Top; }
    [[nodiscard]] bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    [[nodiscard]] bool Intersects(const DeviceRect& o) const {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    [[nodiscard]] DeviceRect United(const DeviceRect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return {Left < o.Left ? Left : o.Left, Top < o.Top ? Top : o.Top,
                Right > o.Right ? Right : o.Right, Bottom > o.Bottom ? Bottom : o.Bottom};
    }
    friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

// 0xAARRGGBB.
using TAlphaColor = std::uint32_t;

// Fully transparent: no colour at all.
inline constexpr TAlphaColor claNull = 0x00000000;
inline constexpr TAlphaColor claBlack = 0xFF000000;
inline constexpr TAlphaColor claWhite = 0xFFFFFFFF;
inline constexpr TAlphaColor claYellow = 0xFFFFFF00;
inline constexpr TAlphaColor claRed = 0xFFFF0000;
inline constexpr TAlphaColor claSkyblue = 0xFF87CEEB;
inline constexpr TAlphaColor claNavy = 0xFF000080;

struct TFont {
    std::string Family;  // as the layout asks for it; hosts resolve a face that has the glyphs
    float Size = 12;     // DP
    friend bool operator==(const TFont&, const TFont&) = default;
};

enum class TAlignLayout { None, Client };

// The keys a window acts on; every other key is Other. The page keys and the arrows are
// what presenter remotes send for "next" and "back"; F5, F11 and Escape start and end
// presentation on the whole screen (see Presentation.h), as a remote's "play" and
// "stop" send them too.
enum class Key { Space, Enter, Tab, PageDown, PageUp, Right, Left, F5, F11, Escape, Other };

}  // namespace ui
