/*
 * Estimates height from line breaks alone, whatever the width: two breaks at size 10 give about
 * 36.
 */
#include "TextMetrics.h"

#include <algorithm>

namespace ui {

float PlainTextMetrics::WrappedHeight(std::string_view utf8, const TFont& font, float,
                                      std::string_view) {
    const auto lines = 1 + std::count(utf8.begin(), utf8.end(), '\n');
    return static_cast<float>(lines) * font.Size * 1.2f;
}

}  // namespace ui
