#pragma once

#include <cstddef>
#include <string>
#include <tuple>

#include "../PaintPlan.h"
#include "../RecurringCache.h"
#include "ButtonPainter.h"
#include "Dib.h"
#include "FontResolver.h"
#include "GdiplusSession.h"
#include "PictureCache.h"

namespace ui::win32 {

// Where a paint goes: the scale from DP to device pixels and the device pixels being
// painted. The window lends the button its theme. `device`, where given, is the
// opaque 32-bit bitmap the Graphics draws on, in device pixels: what plain GDI draws
// exactly as GDI+ would (opaque rectangles on whole pixels, pictures already at their
// device size, lines of text rendered once) goes straight to it, a plain run of
// pixels, where GDI+ (Wine's above all) takes a detour through its own buffers for
// each primitive.
struct PaintTarget {
    float scale = 1;
    RECT deviceClip{};
    HWND window = nullptr;
    UINT dpi = 96;
    HDC device = nullptr;
};

// Replays a paint plan with GDI+ in DP: the caller's world transform takes care of
// the monitor's DPI. Needs a running GdiplusSession.
class ScenePainter {
public:
    explicit ScenePainter(FontResolver& fonts) : fonts_(fonts) {}
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Draws every primitive of the plan in order onto a Graphics already scaled to DP
    // and clipped.
    void Paint(Gdiplus::Graphics& g, const PaintPlan& plan, const PaintTarget& target);

    [[nodiscard]] ButtonPainter& Buttons() { return buttons_; }

private:
    void Draw(Gdiplus::Graphics& g, const FillRectangle& fill, const PaintTarget& target);
    void Draw(Gdiplus::Graphics& g, const StrokeRectangle& stroke, const RectF& clip,
              const PaintTarget& target);
    void Draw(Gdiplus::Graphics& g, const WedgeShape& wedge);
    void Draw(Gdiplus::Graphics& g, const PictureDraw& picture, const PaintTarget& target);
    void Draw(Gdiplus::Graphics& g, const TextLine& line);
    void Draw(Gdiplus::Graphics& g, const ButtonPanel& button, const PaintTarget& target);

    // Copies `from` (pixels of `source`) to `at` on the target's device, as far as
    // the target's clip: straight where the source is opaque, blended where not.
    void Blit(const PictureCache::Pixels& source, const RECT& from, POINT at,
              const PaintTarget& target);

    // A line of text rendered once, on its own, in premultiplied pixels: drawn again
    // it is a copy, where GDI+ would lay out and rasterise it every time. Lines start
    // on whole device pixels, so one rendering serves a label wherever it moves.
    struct RenderedLine {
        OwnedBitmap bitmap;
        PictureCache::Pixels pixels;
        // The inked pixels, and where they sit from the line's origin.
        RECT ink{};
        POINT offset{};
    };
    // Text, face, size, colour and scale: all a line's pixels depend on.
    using LineKey = std::tuple<std::string, std::string, float, TAlphaColor, float>;
    struct LineHash {
        std::size_t operator()(const LineKey& key) const;
    };
    [[nodiscard]] const RenderedLine* Rendered(const TextLine& line, float scale);
    void DrawOnDevice(const TextLine& line, const PaintTarget& target);

    // A wedge rendered on its own at its place on the device grid, premultiplied: a
    // frame painted again, and the pie's full circle at every answer, are then a copy.
    struct WedgeKey {
        WedgeShape wedge;
        float scale = 1;
        friend bool operator==(const WedgeKey&, const WedgeKey&) = default;
    };
    struct WedgeHash {
        std::size_t operator()(const WedgeKey& key) const;
    };
    struct RenderedWedge {
        OwnedBitmap bitmap;
        PictureCache::Pixels pixels;
        POINT at{};
    };
    void DrawOnDevice(const WedgeShape& wedge, const PaintTarget& target);

    FontResolver& fonts_;
    PictureCache pictures_;
    ButtonPainter buttons_;
    // Holds a source bitmap for GDI to copy from; made once.
    HDC sourceDc_ = nullptr;
    // The labels of a few scenes, each at the sizes the window has had.
    RecurringCache<LineKey, RenderedLine, LineHash> lines_{64};
    // The countdown's frames each come once, the full circle every round, a few
    // hundred frames apart: 1024 remembered are the frames of a round of 17 seconds.
    RecurringCache<WedgeKey, RenderedWedge, WedgeHash> wedges_{2, 2, 1024};
};

}  // namespace ui::win32
