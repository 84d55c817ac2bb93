#pragma once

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

    [[nodiscard]] TextLayout& Text() { return text_; }

private:
    TextLayout& text_;
};

}  // namespace ui
