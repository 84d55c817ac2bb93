#pragma once

#include <vector>

#include "PaintPlan.h"
#include "PlatformMetrics.h"
#include "TextLayout.h"

namespace ui {

class TForm;

// Works out what a window's scene looks like as a plan of primitives: every shape's
// geometry, every picture's place and every line of text, the same for every host.
class ScenePlanner {
public:
    explicit ScenePlanner(TextLayout& text) : text_(text) {}

    // The primitives of every shown control that meets `dirty` (client DP), in paint
    // order, with what the platform's style says about buttons.
    [[nodiscard]] PaintPlan Plan(const TForm& form, const RectF& dirty,
                                 const PlatformMetrics& platform);

    // The pictures alone of what Plan gives for `dirty`: known without laying out any
    // text, so a host can prepare them while its fonts are still being found.
    [[nodiscard]] static std::vector<PictureDraw> PlanPictures(const TForm& form,
                                                               const RectF& dirty,
                                                               float deviceScale);

    [[nodiscard]] TextLayout& Text() { return text_; }

private:
    TextLayout& text_;
};

}  // namespace ui
