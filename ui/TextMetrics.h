#pragma once

#include <string_view>

#include "Types.h"

namespace ui {

// How tall a text stands when wrapped to a width. The host that draws the text
// answers, so that a label's height fits what is really painted.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    [[nodiscard]] virtual float WrappedHeight(std::string_view utf8, const TFont& font,
                                              float width) = 0;
};

// One line per explicit line break, each 1.2 font sizes tall. Enough for a model
// that is not painted; hosts measure with their real fonts.
class PlainTextMetrics final : public TextMetrics {
public:
    [[nodiscard]] float WrappedHeight(std::string_view utf8, const TFont& font,
                                      float width) override;
};

}  // namespace ui
