/*
 * Decides which keys start or end a presentation and where the stage sits on the screen.
 * PresentationKey only maps a key and the current state to a step; ApplyPresentationKey asks the
 * surface for that state and carries the step out. PlaceStage separately scales and centres the
 * stage, keeping its proportions.
 */
#include "Presentation.h"

#include <algorithm>

#include "Geometry.h"

namespace ui {

PresentationStep PresentationKey(Key key, bool shift, bool presenting) {
    switch (key) {
        case Key::F11:
            return presenting ? PresentationStep::Leave : PresentationStep::Enter;
        case Key::F5:
            // F11 toggles, but F5 only enters and Shift+F5 only leaves, so repeating either
            // changes nothing.
            if (shift) return presenting ? PresentationStep::Leave : PresentationStep::None;
            return presenting ? PresentationStep::None : PresentationStep::Enter;
        case Key::Escape:
            return presenting ? PresentationStep::Leave : PresentationStep::None;
        case Key::Space:
        case Key::Enter:
        case Key::Tab:
        case Key::PageDown:
        case Key::PageUp:
        case Key::Right:
        case Key::Left:
        case Key::Other:
            break;
    }
    return PresentationStep::None;
}

void ApplyPresentationKey(Key key, bool shift, PresentationSurface& surface) {
    switch (PresentationKey(key, shift, surface.Presenting())) {
        case PresentationStep::Enter:
            surface.EnterPresentation();
            break;
        case PresentationStep::Leave:
            surface.LeavePresentation();
            break;
        case PresentationStep::None:
            break;
    }
}

// Goes by the key alone, so Escape counts even when not presenting; keep it in step with the
// switch in PresentationKey.
bool IsPresentationKey(Key key) { return key == Key::F5 || key == Key::F11 || key == Key::Escape; }

StagePlacement PlaceStage(int screenWidth, int screenHeight, float stageWidth, float stageHeight) {
    StagePlacement placement;
    // Returns the default placement, before any division by a zero side.
    if (screenWidth <= 0 || screenHeight <= 0 || stageWidth <= 0 || stageHeight <= 0) {
        return placement;
    }
    // The smaller ratio keeps both sides on screen: an 800 x 600 stage on 1920 x 1080 gets
    // min(2.4, 1.8) = 1.8.
    placement.Scale = std::min(static_cast<float>(screenWidth) / stageWidth,
                               static_cast<float>(screenHeight) / stageHeight);
    // The side that decides the scale fills the screen exactly, whatever the rounding.
    const int width = std::min(DevicePixels(stageWidth, placement.Scale), screenWidth);
    const int height = std::min(DevicePixels(stageHeight, placement.Scale), screenHeight);
    // An odd spare pixel falls to the right or bottom.
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;
    placement.Stage = {left, top, left + width, top + height};
    return placement;
}

}  // namespace ui
