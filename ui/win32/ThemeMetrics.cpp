/*
 * Converts DP boxes to device pixels, passes button boxes on to the button painter and brings its
 * answer back to DP, and reports window activation and keyboard cues.
 */
#include "ThemeMetrics.h"

#include <cmath>

namespace ui::win32 {

namespace {

int Round(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Rounds the edges rather than the size, so neighbours sharing a DP edge share a pixel edge: at
// scale 1.5, Left 1 and Width 1 give pixels 2 to 3.
RECT ThemeMetrics::PixelRect(const RectF& r, float scale) {
    return {Round(r.Left * scale), Round(r.Top * scale), Round(r.Right() * scale),
            Round(r.Bottom() * scale)};
}

ButtonLook ThemeMetrics::Button(const RectF& box, bool pressed) const {
    const ButtonPainter::Panel panel =
        buttons_.Look(PixelRect(box, scale_), pressed, window_, dpi_);
    const RECT& c = panel.contents;
    const COLORREF text = panel.textColor;
    // COLORREF keeps red in its lowest byte, TAlphaColor in bits 16 to 23, hence the reordering.
    return {{static_cast<float>(c.left) / scale_, static_cast<float>(c.top) / scale_,
             static_cast<float>(c.right - c.left) / scale_,
             static_cast<float>(c.bottom - c.top) / scale_},
            0xFF000000U | (TAlphaColor{GetRValue(text)} << 16) |
                (TAlphaColor{GetGValue(text)} << 8) | TAlphaColor{GetBValue(text)}};
}

bool ThemeMetrics::WindowActive() const { return window_ && GetActiveWindow() == window_; }

bool ThemeMetrics::FocusHiddenUntilKeyboard() const {
    BOOL alwaysShown = FALSE;
    // A failed query counts as cues hidden.
    return !SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &alwaysShown, 0) || !alwaysShown;
}

}  // namespace ui::win32
