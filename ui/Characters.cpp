/*
 * Walks UTF-8 text one character at a time, taking each length from the lead byte, and appends
 * those the set lacks.
 */
#include "Characters.h"

#include <algorithm>

namespace ui {

namespace {

std::size_t CharacterLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

void AddCharacters(std::string& set, std::string_view text, bool withSpaces) {
    for (std::size_t i = 0; i < text.size();) {
        // A sequence cut short at the end of the text is clamped to the bytes left.
        const std::size_t n =
            std::min(CharacterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view c = text.substr(i, n);
        i += n;
        if (c == "\n" || c == "\r" || c == "\t" || (c == " " && !withSpaces)) continue;
        if (set.find(c) == std::string::npos) set.append(c);
    }
}

}  // namespace ui
