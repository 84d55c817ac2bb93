#pragma once

#include "../PaintPlan.h"
#include "ButtonPainter.h"
#include "FontResolver.h"
#include "GdiplusSession.h"
#include "PictureCache.h"

namespace ui::win32 {

// Where a paint goes: the scale from DP to device pixels and the device pixels being
// painted. The window lends the button its theme.
struct PaintTarget {
    float scale = 1;
    RECT deviceClip{};
    HWND window = nullptr;
    UINT dpi = 96;
};

// Replays a paint plan with GDI+ in DP: the caller's world transform takes care of
// the monitor's DPI. Needs a running GdiplusSession.
class ScenePainter {
public:
    explicit ScenePainter(FontResolver& fonts) : fonts_(fonts) {}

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

    FontResolver& fonts_;
    PictureCache pictures_;
    ButtonPainter buttons_;
};

}  // namespace ui::win32
