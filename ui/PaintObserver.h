#pragma once

#include <optional>

#include "Clock.h"
#include "Types.h"

namespace ui {

// What one paint of a window put on screen. Times are on the scheduler's clock.
struct PaintReport {
    // The painted region: its bounding box and its area, client DP.
    RectF bounds;
    double area = 0;
    // The earliest repaint request this paint answers; none when the window system
    // alone asked for it (an expose).
    std::optional<Nanos> firstChange;
    // When the paint began and when it returned.
    Nanos start{0};
    Nanos end{0};
};

// Told of every paint of the window a host shows, whichever host it is: how a
// benchmark or a test watches the screen without code of its own in a host.
class PaintObserver {
public:
    virtual ~PaintObserver() = default;
    virtual void Painted(const PaintReport& report) = 0;
};

}  // namespace ui
