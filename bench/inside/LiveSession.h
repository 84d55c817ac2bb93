#pragma once

#include <functional>
#include <vector>

namespace bench {

// What a class would notice, measured on the real program: the game's window in the
// Qt host on the real event loop and the machine's steady clock.
struct LiveFigures {
    int rounds = 0;
    // Actual minus planned instant of each cue and each answer, ms.
    std::vector<double> cueErrorMs;
    std::vector<double> answerErrorMs;
    // From a change to the end of the paint that shows it, ms: handlers and pie steps.
    std::vector<double> shownMs;
    // The slowest of them, and whether a handler (not the pie alone) made it.
    double slowestShownMs = 0;
    const char* slowestShownBy = "";

    // The countdowns, from the cue's paint to the answer's paint.
    long pieFrames = 0;
    double countdownSeconds = 0;
    double longestGapMs = 0;
    // Where it fell: the round, and the frame of that round's countdown it preceded
    // (0 is the cue's own paint).
    int longestGapRound = 0;
    long longestGapFrame = 0;
    // Of that gap, how long its frame took from its change to the end of its paint.
    double longestGapPaintMs = 0;
    // Of that gap, how long the program was ready to run but kept off the processors
    // by other programs.
    double longestGapWaitMs = 0;
    // ... and how long it ran; the rest of the gap it slept, most of it on the window
    // system.
    double longestGapCpuMs = 0;
    // Rounds whose answer's paint is the first to show the pie full.
    int fullAtAnswer = 0;
    double countdownCpuMs = 0;
    // Paints in which nothing but the pie changed: the largest, and how many reached
    // past the pie's own box.
    double largestPieFrameArea = 0;
    double pieBoxArea = 0;
    long pieOnlyFrames = 0;
    long framesBeyondPieBox = 0;
    // Activations during the rounds, which would fill a running pie at once.
    int strayActivations = 0;

    // The window left alone with nothing pending.
    bool idleNothingPending = false;
    double idleSeconds = 0;
    double idleCpuMs = 0;
    long idlePaints = 0;
};

// Plays `rounds` rounds from the first press, pressing Start again as soon as each
// answer is on screen, calls `afterRounds`, then leaves the window idle for
// `idleSeconds`.
[[nodiscard]] LiveFigures PlayLive(int& argc, char** argv, int rounds, double idleSeconds,
                                   const std::function<void()>& afterRounds);

}  // namespace bench
