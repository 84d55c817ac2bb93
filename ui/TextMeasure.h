#pragma once

#include <string>
#include <string_view>

namespace ui {

// An installed face at a size in DP: what a host draws text in.
struct FontFace {
    std::string Face;  // empty: the platform's own default face
    float Size = 12;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// Heights of a face's line, in DP.
struct LineMetrics {
    float Ascent = 0;
    float Descent = 0;
    float Leading = 0;  // extra space between two lines
};

// What only the platform knows about text: how wide a string stands in a face, how
// tall the face's lines are, and which faces hold which characters. The layer lays
// out every text from these answers, so all hosts break lines the same way.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance width of a single line of text.
    [[nodiscard]] virtual float Advance(std::string_view utf8, const FontFace& font) = 0;
    [[nodiscard]] virtual LineMetrics Line(const FontFace& font) = 0;
    // Whether `face` is installed and its own glyphs draw every character of `sample`.
    [[nodiscard]] virtual bool Covers(const std::string& face, std::string_view sample) = 0;
    // Any installed face for Chinese text whose own glyphs cover `sample`; empty when
    // there is none.
    [[nodiscard]] virtual std::string AnyCjkFace(std::string_view sample) = 0;
};

}  // namespace ui
