#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ui {

// The faces the program carries: subsets of free faces holding exactly the characters
// the game shows, so that the scene looks the same on machines without the faces its
// design names. Their family names are their own, as the fonts' licences ask, and
// never those of a full face that may be installed beside them.
inline constexpr std::string_view embeddedKaiFamily = "Pelorin Kai";
inline constexpr std::string_view embeddedSansFamily = "Pelorin Sans";

struct EmbeddedFont {
    std::string_view Family;
    std::span<const unsigned char> Data;  // a TrueType file
};

// Every face the program carries. The build makes them (fonts/make_subsets.py).
[[nodiscard]] std::span<const EmbeddedFont> EmbeddedFonts();

}  // namespace ui
