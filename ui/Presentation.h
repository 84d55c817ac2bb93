#pragma once

#include "Types.h"

// Presentation on a projector: the window's whole design, its stage, shown on the whole
// screen, as large as the screen lets it be, a neutral surround beside it. One set of
// keys and one placement for every host.
namespace ui {

// What a press of a key does to presentation.
enum class PresentationStep { None, Enter, Leave };

// F11 toggles; F5 begins and Shift+F5 ends, as a slide show's keys and a presenter
// remote's "play" do; Escape ends. A key that begins while presenting, or ends while
// not, does nothing.
[[nodiscard]] PresentationStep PresentationKey(Key key, bool shift, bool presenting);

// A host's window as presentation sees it: whether its stage fills the screen, and the
// way there and back, which only the host knows.
class PresentationSurface {
public:
    virtual ~PresentationSurface() = default;
    [[nodiscard]] virtual bool Presenting() const = 0;
    virtual void EnterPresentation() = 0;
    virtual void LeavePresentation() = 0;
};

// The step a press of the key gives, taken on `surface`: one call at most.
void ApplyPresentationKey(Key key, bool shift, PresentationSurface& surface);

// Whether the key belongs to presentation: the host alone hears it, never the window's
// controls or its own key handler, whatever it does at the moment.
[[nodiscard]] bool IsPresentationKey(Key key);

// The surround outside the stage: the web page's grey, so the room sees one program.
inline constexpr TAlphaColor presentationSurround = 0xFF707070;

// Where the stage goes on a screen.
struct StagePlacement {
    // Device pixels per DP.
    float Scale = 1;
    // The stage's box in the screen's device pixels.
    DeviceRect Stage;
};

// The stage of `stageWidth` × `stageHeight` DP on a screen of `screenWidth` ×
// `screenHeight` device pixels: scaled uniformly to the largest size that fits, in
// whole pixels, centred (any odd pixel left over goes to the right and the bottom).
[[nodiscard]] StagePlacement PlaceStage(int screenWidth, int screenHeight, float stageWidth,
                                        float stageHeight);

}  // namespace ui
