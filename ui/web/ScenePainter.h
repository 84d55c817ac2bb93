#pragma once

#include "../PaintPlan.h"

namespace ui::web {

// Replays a paint plan on the page's canvas, in DP: the page scales it to the canvas's
// device pixels.
class ScenePainter {
public:
    void Paint(const PaintPlan& plan);

private:
    static void Draw(const FillRectangle& fill);
    static void Draw(const StrokeRectangle& stroke);
    static void Draw(const WedgeShape& wedge);
    static void Draw(const PictureDraw& picture);
    static void Draw(const TextLine& line);
    static void Draw(const ButtonPanel& button);
};

}  // namespace ui::web
