#pragma once

#include <windows.h>

namespace ui::win32 {

// Top-left corner of a frame of the given size in the middle of a monitor's work area
// (the screen less the taskbar). A frame larger than the work area is moved so that
// its top-left, and with it the title bar, stays on the work area: the window can
// still be dragged.
[[nodiscard]] POINT CentredOnWorkArea(int frameWidth, int frameHeight, const RECT& work);

}  // namespace ui::win32
