#pragma once

#include <string_view>

#include "Types.h"

namespace ui {

// How tall a text stands when wrapped to a width, so that a label's height fits what
// is really painted. `sample` holds every character the window may show in that
// font, for choosing a face that draws them all.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    [[nodiscard]] virtual float WrappedHeight(std::string_view utf8, const TFont& font, float width,
                                              std::string_view sample) = 0;
};

// One line per explicit line break, each 1.2 font sizes tall. Enough for a model
// that is not painted; hosts measure with their real fonts.
class PlainTextMetrics final : public TextMetrics {
public:
    [[nodiscard]] float WrappedHeight(std::string_view utf8, const TFont& font, float width,
                                      std::string_view sample) override;
};

}  // namespace ui
