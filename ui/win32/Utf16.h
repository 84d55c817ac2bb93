#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

// The scene holds UTF-8; the W functions of Windows take UTF-16.
[[nodiscard]] std::wstring Widen(std::string_view utf8);
[[nodiscard]] std::string Narrow(std::wstring_view utf16);

}  // namespace ui::win32
