#include "FontFallback.h"

#include <algorithm>
#include <cctype>

#include "EmbeddedFonts.h"

namespace ui {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool FontFallback::IsCjkFamily(std::string_view family) {
    return SameName(family, "DFKai-SB") || family == "標楷體";
}

std::vector<std::string> FontFallback::Candidates(std::string_view family) {
    if (IsCjkFamily(family)) {
        // Kai faces first, as the design asks for regular script: the one it names,
        // then the one the program carries, so that the scene looks the same on every
        // machine; should that fail to load, the common CJK faces of Windows and of
        // Linux distributions.
        return {std::string(family),
                "標楷體",
                "DFKai-SB",
                std::string(embeddedKaiFamily),
                "AR PL UKai TW",
                "AR PL UKai TW MBE",
                "AR PL UKai HK",
                "cwTeX Q Kai",
                "cwTeX Q Kai Medium",
                "cwTeXKai",
                "TW-Kai",
                "KaiTi",
                "楷体",
                "STKaiti",
                "AR PL UKai CN",
                "AR PL KaitiM Big5",
                "Microsoft JhengHei",
                "微軟正黑體",
                "PMingLiU",
                "新細明體",
                "MingLiU",
                "Microsoft YaHei",
                "SimSun",
                "Noto Serif CJK TC",
                "Noto Sans CJK TC",
                "AR PL UMing TW",
                "WenQuanYi Zen Hei",
                "WenQuanYi Micro Hei",
                "Droid Sans Fallback"};
    }
    if (SameName(family, "Arial")) {
        // Arial itself, else the face with its metrics that the program carries.
        return {std::string(family),
                std::string(embeddedSansFamily),
                "Liberation Sans",
                "Arimo",
                "Helvetica",
                "DejaVu Sans",
                "Segoe UI",
                "Tahoma",
                "Microsoft Sans Serif"};
    }
    if (family.empty()) return {};
    return {std::string(family)};
}

const std::string& FontFallback::Face(const std::string& family, std::string_view sample) {
    auto key = std::make_pair(family, std::string(sample));
    auto it = chosen_.find(key);
    if (it == chosen_.end()) it = chosen_.emplace(std::move(key), Choose(family, sample)).first;
    return it->second;
}

std::string FontFallback::Choose(const std::string& family, std::string_view sample) {
    const std::vector<std::string> candidates = Candidates(family);
    auto firstCovering = [&](std::string_view characters) -> std::string {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const std::string& face = candidates[i];
            // The requested name may come again later in the list.
            const bool seen =
                std::any_of(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(i),
                            [&](const std::string& f) { return SameName(f, face); });
            if (!seen && measure_.Covers(face, characters)) return face;
        }
        return IsCjkFamily(family) ? measure_.AnyCjkFace(characters) : std::string();
    };
    if (std::string face = firstCovering(sample); !face.empty()) return face;
    // Some CJK faces hold no Latin letters at all; one that draws the rest is still
    // far better than boxes, and Latin letters are the ones a platform most readily
    // finds elsewhere.
    std::string beyondLatin;
    for (const char c : sample) {
        if ((static_cast<unsigned char>(c) & 0x80U) != 0) beyondLatin.push_back(c);
    }
    if (beyondLatin.size() == sample.size()) return {};
    return firstCovering(beyondLatin);
}

}  // namespace ui
