#pragma once

#include <string>
#include <string_view>

namespace ui {

// Adds to `set` (UTF-8 characters, each once) every character of `text` it lacks, in
// order of appearance; line breaks and tabs are left out, and spaces unless
// `withSpaces`.
void AddCharacters(std::string& set, std::string_view text, bool withSpaces);

}  // namespace ui
