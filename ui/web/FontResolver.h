#pragma once

#include <map>
#include <string>
#include <tuple>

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
    // The window asks for the same measures again and again as it is made and laid
    // out, and each is a call into the page: each is asked of the page once. The page's
    // faces have all loaded before the program starts, and the device's do not change.
    struct Key {
        std::string Text;
        std::string Face;
        float Size = 0;
        friend bool operator<(const Key& a, const Key& b) {
            return std::tie(a.Text, a.Face, a.Size) < std::tie(b.Text, b.Face, b.Size);
        }
    };
    std::map<Key, float> advances_;
    std::map<Key, LineMetrics> lines_;
};

}  // namespace ui::web
