#pragma once

#include <windows.h>

namespace ui::win32 {

// A top-down 32-bit device-independent bitmap, the layout every surface of the host
// uses: GDI+ renders into its bits directly, and GDI copies it without a conversion.
// Null when the system has no room for it.
[[nodiscard]] HBITMAP CreateTopDownDib(HDC dc, int width, int height, void** bits);

}  // namespace ui::win32
