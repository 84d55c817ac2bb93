#pragma once

// Where, in the game's client area, a child sees a round happen: what the screen probe
// clicks and watches, and where the bare windows it compares with draw. Client pixels
// at a scale of 1, as the game's design lays them out.
#include <cmath>

namespace bench::probe {

struct Box {
    int x, y, width, height;
};

// A box of the design on a stage shown `scale` device pixels to the DP with its top
// left at `left`, `top`: every device pixel the box touches, so that a mark drawn in it
// and a grab of it cover the same pixels whatever the rounding.
[[nodiscard]] inline Box OnStage(const Box& b, float scale, int left, int top) {
    const auto x0 = static_cast<int>(std::floor(static_cast<float>(b.x) * scale));
    const auto y0 = static_cast<int>(std::floor(static_cast<float>(b.y) * scale));
    const auto x1 = static_cast<int>(std::ceil(static_cast<float>(b.x + b.width) * scale));
    const auto y1 = static_cast<int>(std::ceil(static_cast<float>(b.y + b.height) * scale));
    return {left + x0, top + y0, x1 - x0, y1 - y0};
}

inline constexpr int clientWidth = 1000;
inline constexpr int clientHeight = 720;
// The Start button; clicked in its middle.
inline constexpr Box start{310, 550, 385, 129};
// Rows through the middle of the cue labels, the whole width: a cue label shows up
// somewhere along them.
inline constexpr Box cueRows{0, 429, clientWidth, 16};
// Rows through the middle of the pictures that show the answer.
inline constexpr Box answerRows{0, 242, clientWidth, 16};
// The countdown pie.
inline constexpr Box pie{800, 550, 125, 125};
// Milliseconds from the press of Start to the cue; a pie frame every 1/60 s after it.
inline constexpr int cueDelayMs = 1000;
inline constexpr double frameMs = 1000.0 / 60;

}  // namespace bench::probe
