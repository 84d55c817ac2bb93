#include "FontResolver.h"

#include <string>

#include "Canvas.h"

namespace ui::web {

float FontResolver::Advance(std::string_view utf8, const FontFace& font) {
    auto [at, added] = advances_.try_emplace({std::string(utf8), font.Face, font.Size}, 0.0F);
    if (added) {
        at->second = static_cast<float>(
            pelorin_text_advance(at->first.Text.c_str(), font.Face.c_str(), font.Size));
    }
    return at->second;
}

LineMetrics FontResolver::Line(const FontFace& font) {
    auto [at, added] = lines_.try_emplace({{}, font.Face, font.Size});
    if (added) {
        float out[3] = {0, 0, 0};
        // The canvas gives a line the ascent and descent of the font's first face
        // whatever the sample holds: an empty one spares the browser shaping glyphs,
        // and finding a face for a character the first one lacks, at a size it has not
        // drawn yet, a slow first use on a slow device.
        pelorin_text_line(font.Face.c_str(), font.Size, "", out);
        at->second = {out[0], out[1], out[2]};
    }
    return at->second;
}

bool FontResolver::Covers(const std::string& face, std::string_view sample) {
    return pelorin_text_covers(face.c_str(), std::string(sample).c_str()) != 0;
}

std::string FontResolver::AnyCjkFace(std::string_view) { return {}; }

}  // namespace ui::web
