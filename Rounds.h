#pragma once

#include <cstdint>

// The arithmetic of a round, kept apart from the window so each rule can be checked
// on its own.
namespace rounds {

// Milliseconds from the cue to the answer in round n: 250 ms shorter every round,
// from 5750 ms for the first down to 2500 ms from the fourteenth on. Computed so that
// no press count, however large, can overflow.
[[nodiscard]] std::int32_t RevealDelay(std::int32_t n);

// The press counter raised by one, held at its maximum instead of wrapping round.
[[nodiscard]] std::int32_t NextPress(std::int32_t n);

// A left cue label's next X: one step right, never past the middle.
[[nodiscard]] double StepLeftCue(float x, double gap, double middle);
// A right cue label's next X: one step left, never before the middle.
[[nodiscard]] double StepRightCue(float x, double gap, double middle);

// The selection frame around a picture whose box starts at (left, top).
struct Frame {
    double Left;
    double Top;
    double Width;
    double Height;
};
[[nodiscard]] Frame FrameAround(double left, double top);

}  // namespace rounds
