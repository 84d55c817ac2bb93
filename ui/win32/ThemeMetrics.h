#pragma once

#include <windows.h>

#include "../PlatformMetrics.h"
#include "ButtonPainter.h"

namespace ui::win32 {

// What the system's visual style says about push buttons, for a paint of a window at
// a scale from DP to device pixels.
class ThemeMetrics final : public PlatformMetrics {
public:
    ThemeMetrics(ButtonPainter& buttons, float scale, HWND window, UINT dpi)
        : buttons_(buttons), scale_(scale), window_(window), dpi_(dpi) {}

    [[nodiscard]] ButtonLook Button(const RectF& box, bool pressed) const override;
    [[nodiscard]] bool WindowActive() const override;
    // Unless the user asked to see the keyboard cues always, Windows shows the focus
    // only once the keyboard has been used in the window.
    [[nodiscard]] bool FocusHiddenUntilKeyboard() const override;
    [[nodiscard]] float DeviceScale() const override { return scale_; }

    // A DP rectangle on whole device pixels.
    [[nodiscard]] static RECT PixelRect(const RectF& r, float scale);

private:
    ButtonPainter& buttons_;
    float scale_;
    HWND window_;
    UINT dpi_;
};

// The layer's box of device pixels as Windows spells it.
[[nodiscard]] inline RECT AsRect(const ui::DeviceRect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}

}  // namespace ui::win32
