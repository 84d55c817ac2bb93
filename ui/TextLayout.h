#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "FontFallback.h"
#include "LineBreaker.h"
#include "PaintPlan.h"
#include "TextMeasure.h"
#include "TextMetrics.h"

namespace ui {

// Lays out the scene's texts from the host's measure: chooses the face, breaks the
// lines and places them. Labels are fitted and painted from the same lines.
class TextLayout final : public TextMetrics {
public:
    explicit TextLayout(TextMeasure& measure) : measure_(measure), fallback_(measure) {}

    // The face and size a scene font is drawn in, given what it must draw.
    [[nodiscard]] FontFace Face(const TFont& font, std::string_view sample);

    // The lines of a text in `box`: broken at its width when `wrap`, each centred
    // across the box, the block centred from top to bottom.
    [[nodiscard]] std::vector<TextLine> Lay(std::string_view utf8, const TFont& font,
                                            std::string_view sample, TAlphaColor color,
                                            const RectF& box, bool wrap);

    [[nodiscard]] float WrappedHeight(std::string_view utf8, const TFont& font, float width,
                                      std::string_view sample) override;

    [[nodiscard]] TextMeasure& Measure() { return measure_; }

private:
    [[nodiscard]] std::vector<BrokenLine> Break(std::string_view utf8, const FontFace& face,
                                                float width, bool wrap);

    TextMeasure& measure_;
    FontFallback fallback_;
    // Breaks already measured, by text, face, size, width and wrapping: a host plans
    // the whole scene for each frame of the pie, and the texts seldom change. Emptied
    // when it grows past a few scenes' worth.
    using BreakKey = std::tuple<std::string, std::string, float, float, bool>;
    std::map<BreakKey, std::vector<BrokenLine>, std::less<>> broken_;
};

}  // namespace ui
