#include "FontResolver.h"

#include <algorithm>
#include <string>

#include "Canvas.h"

namespace ui::web {

float FontResolver::Advance(std::string_view utf8, const FontFace& font) {
    return static_cast<float>(
        pelorin_text_advance(std::string(utf8).c_str(), font.Face.c_str(), font.Size));
}

LineMetrics FontResolver::Line(const FontFace& font) {
    float out[3] = {0, 0, 0};
    pelorin_text_line(font.Face.c_str(), font.Size, ("Mg" + wide_).c_str(), out);
    return {out[0], out[1], out[2]};
}

bool FontResolver::Covers(const std::string& face, std::string_view sample) {
    if (wide_.empty()) {
        const auto lead = std::find_if(sample.begin(), sample.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0U) == 0xC0U;
        });
        if (lead != sample.end()) {
            auto end = lead + 1;
            while (end != sample.end() && (static_cast<unsigned char>(*end) & 0xC0U) == 0x80U)
                ++end;
            wide_.assign(lead, end);
        }
    }
    return pelorin_text_covers(face.c_str(), std::string(sample).c_str()) != 0;
}

std::string FontResolver::AnyCjkFace(std::string_view) { return {}; }

}  // namespace ui::web
