#pragma once

// Where the program's presentation puts its stage on a screen, for the probes and
// baselines that include Xlib, whose macros (None, Success, ...) the layer's own
// headers cannot stand beside.
namespace bench::probe {

struct StageOnScreen {
    // Device pixels per DP of the design.
    float scale = 1;
    // The stage's top left, and its right and bottom just past it, in the screen's pixels.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The design's client area, shown in presentation on a screen of this many pixels.
[[nodiscard]] StageOnScreen PlaceStageOn(int screenWidth, int screenHeight);

// The surround's colour beside the stage, 0xRRGGBB.
[[nodiscard]] unsigned long SurroundRgb();

}  // namespace bench::probe
