#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../Types.h"
#include "GdiplusSession.h"

namespace ui::win32 {

// Turns the families the scene asks for into GDI+ fonts that really hold its glyphs.
// GDI+ never falls back to another face for a missing glyph: a face without them
// draws boxes. The kai face of the design is only on Traditional Chinese systems, so
// the request falls back through other kai faces, then any CJK face; Arial falls back
// to faces with its metrics. Each face is chosen once and kept.
class FontResolver {
  public:
    FontResolver();
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The GDI+ font for a scene font, sized in DP (one DP is one pixel at 96 DPI).
    [[nodiscard]] const Gdiplus::Font& Resolve(const TFont& font);
    // The installed face chosen for a requested family.
    [[nodiscard]] const std::wstring& Face(const std::string& family);

    // The faces tried for a requested family, best first.
    [[nodiscard]] static std::vector<std::wstring> Candidates(std::wstring_view requested);
    // Whether `face` is installed and its own glyphs cover every character of `sample`.
    [[nodiscard]] bool Covers(const std::wstring& face, std::wstring_view sample) const;

  private:
    [[nodiscard]] std::wstring Choose(std::wstring_view requested) const;
    [[nodiscard]] std::wstring AnyCjkFace(std::wstring_view sample) const;

    HDC dc_ = nullptr;
    std::map<std::string, std::wstring> faces_;
    std::map<std::pair<std::string, float>, std::unique_ptr<Gdiplus::Font>> fonts_;
};

}  // namespace ui::win32
