#pragma once

// Where, in the game's client area, a child sees a round happen: what the screen probe
// clicks and watches, and where the bare windows it compares with draw. Client pixels
// at a scale of 1, as the game's design lays them out.
namespace bench::probe {

struct Box {
    int x, y, width, height;
};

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
