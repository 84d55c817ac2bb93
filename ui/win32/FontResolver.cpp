/*
 * Answers which faces hold given characters and how wide and tall text runs, asking GDI about
 * glyphs and GDI+ about opening, measuring and line heights. The constructor registers the
 * embedded fonts with both, and coverage, font creation and cleanup all rely on the lists it
 * fills. Text arrives as UTF-8 and is widened before either library sees it. Fonts and line
 * metrics are cached by face name and size, and measuring goes through the same cached fonts that
 * callers draw with.
 */
#include "FontResolver.h"

#include <algorithm>
#include <cwchar>

#include "../EmbeddedFonts.h"
#include "Utf16.h"

namespace ui::win32 {

namespace {

// The negative height asks for a 48-pixel em rather than a cell of that height. At most 31
// characters are copied into the zeroed structure, so the name stays terminated; an empty face
// leaves it blank, which makes an enumeration list every family of the charset.
LOGFONTW LogFont(std::wstring_view face, BYTE charset) {
    LOGFONTW lf{};
    lf.lfHeight = -48;
    lf.lfCharSet = charset;
    face.copy(lf.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return lf;
}

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough to know the family is installed.
    return 0;
}

int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM faces) {
    auto& list = *reinterpret_cast<std::vector<std::wstring>*>(faces);
    const std::wstring_view name = lf->lfFaceName;
    // '@' faces are the vertical-writing twins; GDI+ draws only TrueType and OpenType.
    if ((type & TRUETYPE_FONTTYPE) && !name.empty() && name.front() != L'@') {
        list.emplace_back(name);
    }
    // Any nonzero value keeps the enumeration going to the next face.
    return 1;
}

// Works on a clone, because GenericTypographic returns a format that GDI+ shares and changing its
// flags would affect other users of it.
std::unique_ptr<Gdiplus::StringFormat> LineFormat() {
    auto format = std::unique_ptr<Gdiplus::StringFormat>(
        Gdiplus::StringFormat::GenericTypographic()->Clone());
    // Glyphs that overhang the line are drawn whole; the layer has broken the lines.
    format->SetFormatFlags(format->GetFormatFlags() | Gdiplus::StringFormatFlagsNoClip |
                           Gdiplus::StringFormatFlagsNoWrap |
                           Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    return format;
}

}  // namespace

FontResolver::FontResolver()
    : dc_(CreateCompatibleDC(nullptr)),
      embedded_(std::make_unique<Gdiplus::PrivateFontCollection>()),
      format_(LineFormat()),
      measureBitmap_(std::make_unique<Gdiplus::Bitmap>(1, 1, PixelFormat32bppPARGB)),
      measure_(std::make_unique<Gdiplus::Graphics>(measureBitmap_.get())) {
    measure_->SetPageUnit(Gdiplus::UnitPixel);
    // Glyph edges smoothed without snapping to the pixel grid, as they are drawn: text
    // measured once in DP then keeps its size at every scale.
    measure_->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);

    for (const EmbeddedFont& font : EmbeddedFonts()) {
        const auto size = static_cast<DWORD>(font.Data.size());
        DWORD faces = 0;
        // GDI copies the data; it only reads it.
        HANDLE forGdi = AddFontMemResourceEx(const_cast<unsigned char*>(font.Data.data()), size,
                                             nullptr, &faces);
        if (!forGdi) continue;
        // GDI+ reads the data in place, which lives as long as the program.
        if (embedded_->AddMemoryFont(font.Data.data(), static_cast<INT>(size)) != Gdiplus::Ok) {
            // A face counts as embedded only when both libraries took it, so GDI's registration is
            // undone where GDI+ refuses the data.
            RemoveFontMemResourceEx(forGdi);
            continue;
        }
        embeddedForGdi_.push_back(forGdi);
        embeddedFamilies_.push_back(Widen(font.Family));
    }
}

// The order matters: cached fonts may belong to families of the private collection, so they go
// before it, and GDI's registrations are removed last.
FontResolver::~FontResolver() {
    fonts_.clear();
    embedded_.reset();
    for (HANDLE font : embeddedForGdi_) RemoveFontMemResourceEx(font);
    if (dc_) DeleteDC(dc_);
}

// Compares ordinally and without regard to case, so the user's locale has no say in the match.
bool FontResolver::IsEmbedded(std::wstring_view face) const {
    return std::any_of(
        embeddedFamilies_.begin(), embeddedFamilies_.end(), [face](const std::wstring& family) {
            return CompareStringOrdinal(family.data(), static_cast<int>(family.size()), face.data(),
                                        static_cast<int>(face.size()), TRUE) == CSTR_EQUAL;
        });
}

const Gdiplus::FontCollection* FontResolver::CollectionOf(std::wstring_view face) const {
    return IsEmbedded(face) ? embedded_.get() : nullptr;
}

bool FontResolver::Covers(const std::string& face, std::string_view sample) {
    return CoversWide(Widen(face), Widen(sample));
}

// Passes through up to four checks: the family exists, GDI selected the embedded face itself, each
// UTF-16 unit of the sample has a glyph, and GDI+ can open the family. An empty sample skips only
// the glyph check.
bool FontResolver::CoversWide(const std::wstring& face, std::wstring_view sample) const {
    // A name of 32 characters or more would be cut short by LogFont and could then match a
    // different family.
    if (!dc_ || face.empty() || face.size() >= LF_FACESIZE) return false;
    // Enumerating by name finds only installed families: CreateFont would quietly
    // substitute another face instead. The program's own faces are not enumerated;
    // the face GDI selected says whether it took one.
    LOGFONTW lf = LogFont(face, DEFAULT_CHARSET);
    const bool embedded = IsEmbedded(face);
    if (!embedded) {
        bool installed = false;
        EnumFontFamiliesExW(dc_, &lf, NoteFound, reinterpret_cast<LPARAM>(&installed), 0);
        if (!installed) return false;
    }

    HFONT font = CreateFontIndirectW(&lf);
    if (!font) return false;
    HGDIOBJ previous = SelectObject(dc_, font);
    if (embedded) {
        std::wstring selected(LF_FACESIZE, L'\0');
        const bool named = GetTextFaceW(dc_, LF_FACESIZE, selected.data()) > 0;
        selected.resize(std::wcslen(selected.c_str()));
        if (!named || selected != face) {
            SelectObject(dc_, previous);
            DeleteObject(font);
            return false;
        }
    }
    std::wstring glyphs(sample);
    std::vector<WORD> indices(glyphs.size());
    const DWORD done = glyphs.empty()
                           ? 0
                           : GetGlyphIndicesW(dc_, glyphs.c_str(), static_cast<int>(glyphs.size()),
                                              indices.data(), GGI_MARK_NONEXISTING_GLYPHS);
    // The old font goes back first, since a font still selected into a device context must not be
    // deleted.
    SelectObject(dc_, previous);
    DeleteObject(font);
    if (done == GDI_ERROR) return false;
    for (const WORD index : indices) {
        // GGI_MARK_NONEXISTING_GLYPHS makes GDI write 0xFFFF for a character the font lacks; one
        // such gap rules the face out.
        if (index == 0xFFFF) return false;
    }
    // GDI+ must be able to open the family too.
    const Gdiplus::FontFamily family(face.c_str(), CollectionOf(face));
    return family.IsAvailable() == TRUE;
}

// Tries the Big5 faces before the GB2312 ones and takes the first, in enumeration order, that
// covers the whole sample. The result is empty when none does.
std::string FontResolver::AnyCjkFace(std::string_view sample) {
    const std::wstring wide = Widen(sample);
    for (const BYTE charset : {BYTE{CHINESEBIG5_CHARSET}, BYTE{GB2312_CHARSET}}) {
        LOGFONTW lf = LogFont({}, charset);
        std::vector<std::wstring> faces;
        EnumFontFamiliesExW(dc_, &lf, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
        for (const std::wstring& face : faces) {
            if (CoversWide(face, wide)) return Narrow(face);
        }
    }
    return {};
}

// The returned reference stays valid until the resolver is destroyed: entries are never replaced
// or erased before then. A fallback font is stored under the requested face's key, so a face that
// failed to open is not tried again.
const Gdiplus::Font& FontResolver::Font(const FontFace& face) {
    const auto key = std::make_pair(face.Face, face.Size);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        std::unique_ptr<Gdiplus::Font> created;
        if (!face.Face.empty()) {
            const std::wstring name = Widen(face.Face);
            created =
                std::make_unique<Gdiplus::Font>(name.c_str(), face.Size, Gdiplus::FontStyleRegular,
                                                Gdiplus::UnitPixel, CollectionOf(name));
        }
        // No face, or one GDI+ cannot open: whatever GDI+ calls sans serif, better a
        // wrong face than no text.
        if (!created || created->GetLastStatus() != Gdiplus::Ok) {
            created =
                std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), face.Size,
                                                Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        }
        it = fonts_.emplace(key, std::move(created)).first;
    }
    return *it->second;
}

float FontResolver::Advance(std::string_view utf8, const FontFace& font) {
    const std::wstring text = Widen(utf8);
    if (text.empty()) return 0;
    Gdiplus::RectF bounds;
    measure_->MeasureString(text.c_str(), static_cast<INT>(text.size()), &Font(font),
                            Gdiplus::PointF(0, 0), format_.get(), &bounds);
    return bounds.Width;
}

// Keyed like the font cache, so the design metrics are read once for each face and size.
LineMetrics FontResolver::Line(const FontFace& font) {
    const auto key = std::make_pair(font.Face, font.Size);
    if (const auto it = lines_.find(key); it != lines_.end()) return it->second;
    const LineMetrics metrics = Measure(font);
    lines_.emplace(key, metrics);
    return metrics;
}

// Scales the family's design units to the font's size. With an em of 2048 units and a size of 16,
// one unit is 1/128: an ascent of 1792 gives 14, a descent of 512 gives 4, and a line spacing of
// 2560 gives 20, leaving a gap of 2.
LineMetrics FontResolver::Measure(const FontFace& font) {
    const Gdiplus::Font& f = Font(font);
    Gdiplus::FontFamily family;
    // Taken from the font actually made, so a fallback font reports its own heights, not those of
    // the face asked for.
    f.GetFamily(&family);
    const INT style = f.GetStyle();
    const float em = static_cast<float>(family.GetEmHeight(style));
    // Without an em height there is nothing to divide by; the whole size then stands as the
    // ascent.
    if (em <= 0) return {font.Size, 0, 0};
    const float perUnit = f.GetSize() / em;
    const float ascent = static_cast<float>(family.GetCellAscent(style)) * perUnit;
    const float descent = static_cast<float>(family.GetCellDescent(style)) * perUnit;
    const float spacing = static_cast<float>(family.GetLineSpacing(style)) * perUnit;
    // Spacing smaller than ascent plus descent would make the gap negative, so it stops at zero.
    return {ascent, descent, std::max(spacing - ascent - descent, 0.0f)};
}

}  // namespace ui::win32
