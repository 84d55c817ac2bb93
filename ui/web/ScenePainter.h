#pragma once

#include "../PaintPlan.h"

namespace ui::web {

// Replays a paint plan on the page's canvas, in DP: the page scales it to the canvas's
// device pixels.
class ScenePainter {
public:
    // Draws the plan within `clip`, the canvas pixels that a paint of its clip touches.
    void Paint(const PaintPlan& plan, const DeviceRect& clip);
    // One primitive alone, over what the canvas shows.
    void Paint(const Primitive& primitive, const DeviceRect& clip);

private:
    static void Draw(const FillRectangle& fill);
    static void Draw(const StrokeRectangle& stroke);
    static void Draw(const WedgeShape& wedge);
    static void Draw(const PictureDraw& picture);
    static void Draw(const TextLine& line);
    static void Draw(const ButtonPanel& button);
};

}  // namespace ui::web
