#include "FontResolver.h"

#include <algorithm>
#include <cwchar>

#include "Utf16.h"

namespace ui::win32 {

namespace {

// Characters every CJK face we use must draw: those of the scene's own texts.
constexpr std::wstring_view cjkSample = L"左右手舉開始遊戲按要求計時區請指示上或";
constexpr std::wstring_view latinSample = L"Time Up";

bool SameName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && _wcsnicmp(a.data(), b.data(), a.size()) == 0;
}

bool IsCjkRequest(std::wstring_view family) {
    return SameName(family, L"DFKai-SB") || family == L"標楷體";
}

LOGFONTW LogFont(std::wstring_view face, BYTE charset) {
    LOGFONTW lf{};
    lf.lfHeight = -48;
    lf.lfCharSet = charset;
    face.copy(lf.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return lf;
}

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM faces) {
    auto& list = *reinterpret_cast<std::vector<std::wstring>*>(faces);
    const std::wstring_view name = lf->lfFaceName;
    // '@' faces are the vertical-writing twins; GDI+ draws only TrueType and OpenType.
    if ((type & TRUETYPE_FONTTYPE) && !name.empty() && name.front() != L'@') {
        list.emplace_back(name);
    }
    return 1;
}

}  // namespace

FontResolver::FontResolver() : dc_(CreateCompatibleDC(nullptr)) {}

FontResolver::~FontResolver() {
    fonts_.clear();
    if (dc_) DeleteDC(dc_);
}

std::vector<std::wstring> FontResolver::Candidates(std::wstring_view requested) {
    if (IsCjkRequest(requested)) {
        return {std::wstring(requested),
                L"標楷體",
                L"DFKai-SB",
                L"AR PL UKai TW",
                L"AR PL UKai TW MBE",
                L"AR PL UKai HK",
                L"cwTeX Q Kai",
                L"cwTeX Q Kai Medium",
                L"TW-Kai",
                L"KaiTi",
                L"楷体",
                L"STKaiti",
                L"AR PL UKai CN",
                L"Microsoft JhengHei",
                L"微軟正黑體",
                L"PMingLiU",
                L"新細明體",
                L"MingLiU",
                L"Microsoft YaHei",
                L"SimSun",
                L"Noto Serif CJK TC",
                L"Noto Sans CJK TC",
                L"AR PL UMing TW",
                L"WenQuanYi Zen Hei",
                L"WenQuanYi Micro Hei",
                L"Droid Sans Fallback"};
    }
    if (SameName(requested, L"Arial")) {
        return {std::wstring(requested), L"Liberation Sans", L"Arimo",  L"Helvetica",
                L"DejaVu Sans",          L"Segoe UI",        L"Tahoma", L"Microsoft Sans Serif"};
    }
    return {std::wstring(requested)};
}

bool FontResolver::Covers(const std::wstring& face, std::wstring_view sample) const {
    if (!dc_ || face.empty() || face.size() >= LF_FACESIZE) return false;
    // Enumerating by name finds only installed families: CreateFont would quietly
    // substitute another face instead.
    LOGFONTW lf = LogFont(face, DEFAULT_CHARSET);
    bool installed = false;
    EnumFontFamiliesExW(dc_, &lf, NoteFound, reinterpret_cast<LPARAM>(&installed), 0);
    if (!installed) return false;

    HFONT font = CreateFontIndirectW(&lf);
    if (!font) return false;
    HGDIOBJ previous = SelectObject(dc_, font);
    std::wstring glyphs(sample);
    std::vector<WORD> indices(glyphs.size());
    const DWORD done = GetGlyphIndicesW(dc_, glyphs.c_str(), static_cast<int>(glyphs.size()),
                                        indices.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc_, previous);
    DeleteObject(font);
    if (done == GDI_ERROR) return false;
    for (const WORD index : indices) {
        if (index == 0xFFFF) return false;
    }
    // GDI+ must be able to open the family too.
    const Gdiplus::FontFamily family(face.c_str());
    return family.IsAvailable() == TRUE;
}

std::wstring FontResolver::AnyCjkFace(std::wstring_view sample) const {
    for (const BYTE charset : {BYTE{CHINESEBIG5_CHARSET}, BYTE{GB2312_CHARSET}}) {
        LOGFONTW lf = LogFont({}, charset);
        std::vector<std::wstring> faces;
        EnumFontFamiliesExW(dc_, &lf, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
        for (const std::wstring& face : faces) {
            if (Covers(face, sample)) return face;
        }
    }
    return {};
}

std::wstring FontResolver::Choose(std::wstring_view requested) const {
    const bool cjk = IsCjkRequest(requested);
    const std::wstring_view sample = cjk ? cjkSample : latinSample;
    for (const std::wstring& face : Candidates(requested)) {
        if (Covers(face, sample)) return face;
    }
    if (cjk) {
        if (std::wstring face = AnyCjkFace(sample); !face.empty()) return face;
    }
    // Whatever GDI+ calls sans serif: better a wrong face than no text.
    const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
    WCHAR name[LF_FACESIZE] = {};
    if (generic && generic->GetFamilyName(name) == Gdiplus::Ok) return name;
    return std::wstring(requested);
}

const std::wstring& FontResolver::Face(const std::string& family) {
    auto it = faces_.find(family);
    if (it == faces_.end()) it = faces_.emplace(family, Choose(Widen(family))).first;
    return it->second;
}

const Gdiplus::Font& FontResolver::Resolve(const TFont& font) {
    const auto key = std::make_pair(font.Family, font.Size);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        auto created = std::make_unique<Gdiplus::Font>(
            Face(font.Family).c_str(), font.Size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        if (created->GetLastStatus() != Gdiplus::Ok) {
            created =
                std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), font.Size,
                                                Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        }
        it = fonts_.emplace(key, std::move(created)).first;
    }
    return *it->second;
}

}  // namespace ui::win32
