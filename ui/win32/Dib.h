#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace ui::win32 {

// A top-down 32-bit device-independent bitmap, the layout every surface of the host
// uses: GDI+ renders into its bits directly, and GDI copies it without a conversion.
// Null when the system has no room for it.
[[nodiscard]] HBITMAP CreateTopDownDib(HDC dc, int width, int height, void** bits);

struct DeleteBitmap {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
// A bitmap the host made and deletes when done with it.
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteBitmap>;

}  // namespace ui::win32
