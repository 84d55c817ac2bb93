#pragma once

#include <string>

#include "../TextMeasure.h"

namespace ui::web {

// Text as the page's canvas measures and draws it: advances from measureText, line
// heights from the face's own ascent and descent, coverage from what the browser
// draws. The faces are the device's own, or those the page brings (page/fonts.css).
class FontResolver final : public TextMeasure {
public:
    [[nodiscard]] float Advance(std::string_view utf8, const FontFace& font) override;
    [[nodiscard]] LineMetrics Line(const FontFace& font) override;
    [[nodiscard]] bool Covers(const std::string& face, std::string_view sample) override;
    // None: the browser finds a face for each character the named ones lack, and
    // measures what it draws.
    [[nodiscard]] std::string AnyCjkFace(std::string_view sample) override;

private:
    // A character beyond Latin of the texts asked about so far: a line's height is the
    // tallest of the faces its text is drawn in, and the window's lines may hold it.
    std::string wide_;
};

}  // namespace ui::web
