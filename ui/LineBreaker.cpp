/*
 * Decodes UTF-8 text into code points that remember their byte offsets, so breaks are chosen by
 * code point while lines are cut from the original bytes. BreakLines walks the text paragraph by
 * paragraph and shortens each from the front until the rest fits or cannot be broken. Widths come
 * from the caller's advance function, called on whole candidate lines with trailing spaces
 * removed.
 */
#include "LineBreaker.h"

#include <cstddef>
#include <cstdint>

namespace ui {

namespace {

struct CodePoint {
    std::size_t offset = 0;  // where it starts in the text
    char32_t value = 0;
};

std::vector<CodePoint> Decode(std::string_view utf8) {
    std::vector<CodePoint> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Masks the length bits off the lead byte: E3 80 80 has length 3, so E3 & 0x0F gives 3,
        // and two shifts by six make 0x3000.
        char32_t value = length == 1 ? lead : lead & (0x3FU >> (length - 1));
        // A sequence cut off by the end of the text keeps the bits it has; no byte past the end is
        // read.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
        }
        out.push_back({i, value});
        i += length;
    }
    return out;
}

bool IsIdeograph(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }

enum class Break { None, AfterSpaces, BetweenIdeographs };

// What kind of break may come before code point `i`.
Break BreakBefore(const std::vector<CodePoint>& text, std::size_t i) {
    if (i == 0 || i >= text.size()) return Break::None;
    const char32_t before = text[i - 1].value;
    const char32_t here = text[i].value;
    // Tested before the ideographs because U+3000 lies in their range too. Requiring a non-space
    // here puts the break after the whole run, so the next line starts with a word.
    if (IsSpace(before) && !IsSpace(here)) return Break::AfterSpaces;
    if (IsIdeograph(before) && IsIdeograph(here)) return Break::BetweenIdeographs;
    return Break::None;
}

std::string_view TrimmedRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // U+3000 takes three bytes in UTF-8; recursing handles runs that mix both kinds of space.
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000")
        return TrimmedRight(s.substr(0, s.size() - 3));
    return s;
}

}  // namespace

std::vector<BrokenLine> BreakLines(std::string_view utf8, float width, bool wrap,
                                   const std::function<float(std::string_view)>& advance) {
    const std::vector<CodePoint> text = Decode(utf8);
    std::vector<BrokenLine> lines;
    // One past the last code point maps to the end of the bytes.
    auto offset = [&](std::size_t i) { return i < text.size() ? text[i].offset : utf8.size(); };
    auto addLine = [&](std::size_t from, std::size_t to) {
        const std::string_view line =
            TrimmedRight(utf8.substr(offset(from), offset(to) - offset(from)));
        lines.push_back({std::string(line), line.empty() ? 0.0f : advance(line)});
    };
    // A little room for the rounding of summed advances.
    constexpr float slack = 0.01f;
    std::size_t start = 0;
    while (true) {
        std::size_t hard = start;
        while (hard < text.size() && text[hard].value != '\n') ++hard;
        // Break the paragraph [start, hard) into lines.
        while (true) {
            auto fits = [&](std::size_t end) {
                const std::string_view line =
                    TrimmedRight(utf8.substr(offset(start), offset(end) - offset(start)));
                return advance(line) <= width + slack;
            };
            if (!wrap || fits(hard)) break;
            std::size_t lastSpaces = 0;
            std::size_t lastAny = 0;
            std::size_t firstAny = 0;
            // Starting past `start` makes every break at least 1, so 0 can mean none and each cut
            // moves forward.
            for (std::size_t i = start + 1; i < hard; ++i) {
                const Break kind = BreakBefore(text, i);
                if (kind == Break::None) continue;
                // Recorded before the fit test, as the fallback when even the first piece is too
                // wide.
                if (firstAny == 0) firstAny = i;
                if (!fits(i)) break;
                lastAny = i;
                if (kind == Break::AfterSpaces) lastSpaces = i;
            }
            // With ideographs 10 wide, a space 5 and a width of 40, two ideographs, a space and
            // three more break at the space, though one more ideograph would fit.
            const std::size_t end = lastSpaces ? lastSpaces : lastAny ? lastAny : firstAny;
            if (end == 0) break;  // one unbreakable word: it overhangs
            addLine(start, end);
            start = end;
        }
        // Also runs for an empty paragraph, so empty text gives one empty line and a final '\n'
        // adds one.
        addLine(start, hard);
        if (hard >= text.size()) break;
        start = hard + 1;
    }
    return lines;
}

}  // namespace ui
