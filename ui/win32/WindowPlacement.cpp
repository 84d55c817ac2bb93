/*
 * Centres a window frame on a work area, in whole pixels.
 */
#include "WindowPlacement.h"

#include <cmath>

#include "../Geometry.h"

namespace ui::win32 {

POINT CentredOnWorkArea(int frameWidth, int frameHeight, const RECT& work) {
    const PointF at = CentredFramePosition(
        {static_cast<float>(work.left), static_cast<float>(work.top),
         static_cast<float>(work.right - work.left), static_cast<float>(work.bottom - work.top)},
        static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    // Coordinates can be negative on monitors left of the primary: floor takes -0.5 to -1, where a
    // cast would give 0.
    return {static_cast<LONG>(std::floor(at.X)), static_cast<LONG>(std::floor(at.Y))};
}

}  // namespace ui::win32
