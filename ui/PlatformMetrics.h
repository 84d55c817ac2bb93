#pragma once

#include "Types.h"

namespace ui {

// Where a push button's text goes in the platform's visual style, and its colour.
struct ButtonLook {
    RectF Contents;  // client DP
    TAlphaColor TextColor = claBlack;
};

// What the platform's visual style decides for a paint: the layer places the button's
// text from it, the host draws the panel.
class PlatformMetrics {
public:
    virtual ~PlatformMetrics() = default;
    [[nodiscard]] virtual ButtonLook Button(const RectF& box, bool pressed) const = 0;
    // Whether the window is the active one, which some styles show on their buttons.
    [[nodiscard]] virtual bool WindowActive() const = 0;
    // Whether the focus is shown only once the keyboard has been used in the window,
    // as Windows does; other styles show it always.
    [[nodiscard]] virtual bool FocusHiddenUntilKeyboard() const { return false; }
    // Device pixels per DP in this paint, all the host's scaling included: the
    // screen's, and any the host adds to fit the window on its screen.
    [[nodiscard]] virtual float DeviceScale() const { return 1; }
};

}  // namespace ui
