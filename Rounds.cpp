#include "Rounds.h"

#include <limits>

namespace rounds {

namespace {

constexpr std::int32_t firstDelay = 6000;  // the delay "before" the first round
constexpr std::int32_t shortening = 250;
constexpr std::int32_t shortestDelay = 2500;

}  // namespace

std::int32_t RevealDelay(std::int32_t n) {
    // Past this many presses the delay is at its floor; stopping here keeps the
    // product small whatever n is.
    constexpr std::int32_t lastShortening = (firstDelay - shortestDelay) / shortening;
    if (n >= lastShortening) return shortestDelay;
    if (n <= 0) return firstDelay;
    return firstDelay - shortening * n;
}

std::int32_t NextPress(std::int32_t n) {
    return n < std::numeric_limits<std::int32_t>::max() ? n + 1 : n;
}

double StepLeftCue(float x, double gap, double middle) {
    const double next = x + gap;
    return next > middle ? middle : next;
}

double StepRightCue(float x, double gap, double middle) {
    const double next = x - gap;
    return next < middle ? middle : next;
}

Frame FrameAround(double left, double top) {
    constexpr double margin = 10;
    constexpr double width = 270;
    // The height grows with the picture's Y: deep enough to take in the label below a
    // hand picture.
    constexpr double depthBelowTop = 330;
    return {left - margin, top - margin, width, top + depthBelowTop};
}

}  // namespace rounds
