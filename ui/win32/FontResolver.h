#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../TextMeasure.h"
#include "GdiplusSession.h"

namespace ui::win32 {

// The faces the layer chooses as GDI+ fonts, and what GDI and GDI+ know about them:
// advances, line heights, and which installed faces hold which characters. GDI+ never
// falls back to another face for a missing glyph, so a face is only taken when its
// own glyphs cover the sample. The faces the program carries join the installed ones,
// for this process alone. Each font is made once and kept. Needs a running
// GdiplusSession.
class FontResolver final : public TextMeasure {
public:
    FontResolver();
    ~FontResolver() override;
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The GDI+ font for a face, sized in DP (one DP is one pixel at 96 DPI).
    [[nodiscard]] const Gdiplus::Font& Font(const FontFace& face);
    // How text is laid out and drawn: one line, from its origin, without the padding
    // GDI+ adds by default, trailing spaces measured.
    [[nodiscard]] const Gdiplus::StringFormat& Format() const { return *format_; }

    [[nodiscard]] float Advance(std::string_view utf8, const FontFace& font) override;
    [[nodiscard]] LineMetrics Line(const FontFace& font) override;
    [[nodiscard]] bool Covers(const std::string& face, std::string_view sample) override;
    [[nodiscard]] std::string AnyCjkFace(std::string_view sample) override;

private:
    [[nodiscard]] LineMetrics Measure(const FontFace& font);
    [[nodiscard]] bool CoversWide(const std::wstring& face, std::wstring_view sample) const;
    // Whether the face is one the program carries and could load.
    [[nodiscard]] bool IsEmbedded(std::wstring_view face) const;
    // Where GDI+ finds a face: the program's own collection, or the installed one.
    [[nodiscard]] const Gdiplus::FontCollection* CollectionOf(std::wstring_view face) const;

    HDC dc_ = nullptr;
    // The faces the program carries: GDI+ draws and measures them from its collection,
    // GDI tells which characters they hold.
    std::unique_ptr<Gdiplus::PrivateFontCollection> embedded_;
    std::vector<HANDLE> embeddedForGdi_;
    std::vector<std::wstring> embeddedFamilies_;
    std::unique_ptr<Gdiplus::StringFormat> format_;
    // Text is measured on a bitmap of its own, so labels can fit before any window exists.
    std::unique_ptr<Gdiplus::Bitmap> measureBitmap_;
    std::unique_ptr<Gdiplus::Graphics> measure_;
    std::map<std::pair<std::string, float>, std::unique_ptr<Gdiplus::Font>> fonts_;
    // A face's line heights never change; every plan of the scene asks for them.
    std::map<std::pair<std::string, float>, LineMetrics> lines_;
};

}  // namespace ui::win32
