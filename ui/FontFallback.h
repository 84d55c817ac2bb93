#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TextMeasure.h"

namespace ui {

// Turns the families the scene asks for into faces that really hold its glyphs, for
// every host alike. The kai face the design names is rarely installed outside
// Traditional Chinese Windows, so a request for it falls back to the kai face the
// program carries, then through other kai faces, other CJK faces, and any face the
// platform has for Chinese; Arial falls back to the program's own face with its
// metrics, then to installed ones. A face is chosen once per family and sample, and kept.
class FontFallback {
public:
    explicit FontFallback(TextMeasure& measure) : measure_(measure) {}

    // The faces tried for a requested family, best first.
    [[nodiscard]] static std::vector<std::string> Candidates(std::string_view family);
    // Whether the family asks for Chinese text.
    [[nodiscard]] static bool IsCjkFamily(std::string_view family);

    // The first candidate whose own glyphs cover every character of `sample`; empty
    // (the platform's own face) when none does.
    [[nodiscard]] const std::string& Face(const std::string& family, std::string_view sample);

private:
    [[nodiscard]] std::string Choose(const std::string& family, std::string_view sample);

    TextMeasure& measure_;
    std::map<std::pair<std::string, std::string>, std::string> chosen_;
};

}  // namespace ui
