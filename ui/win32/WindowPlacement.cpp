#include "WindowPlacement.h"

#include <algorithm>

namespace ui::win32 {

POINT CentredOnWorkArea(int frameWidth, int frameHeight, const RECT& work) {
    const LONG x = work.left + (work.right - work.left - frameWidth) / 2;
    const LONG y = work.top + (work.bottom - work.top - frameHeight) / 2;
    return {std::max(x, work.left), std::max(y, work.top)};
}

}  // namespace ui::win32
