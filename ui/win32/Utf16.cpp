/*
 * Converts text between UTF-8 and UTF-16 in two passes: one call measures, the next fills a string
 * of that size.
 */
#include "Utf16.h"

#include <windows.h>

namespace ui::win32 {

std::wstring Widen(std::string_view utf8) {
    // The API rejects a zero length, so empty input returns early.
    if (utf8.empty()) return {};
    const int length = static_cast<int>(utf8.size());
    // With an explicit length no terminator is counted; flags of 0 replace malformed bytes instead
    // of failing.
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, out.data(), wide);
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int length = static_cast<int>(utf16.size());
    const int narrow =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) return {};
    std::string out(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, out.data(), narrow, nullptr, nullptr);
    return out;
}

}  // namespace ui::win32
