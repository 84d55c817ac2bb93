#pragma once

#include "Random.h"
#include "Scheduler.h"
#include "TextMetrics.h"

namespace ui {

// What a window is given when it is made: the scheduler its timers and animations
// join, the measure its labels fit their texts to, and the source it draws from.
// Whoever makes the window keeps all three alive for as long as the window lives.
struct FormContext {
    Scheduler& scheduler;
    TextMetrics& metrics;
    RandomSource& random;
};

}  // namespace ui
