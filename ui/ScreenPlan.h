#pragma once

#include <optional>
#include <vector>

#include "PaintPlan.h"
#include "PlanDiff.h"

namespace ui {

// What the presenter keeps of a window's screen: the plan of the whole client area as
// last sent to be painted, and the areas the model asked to repaint since. The model
// asks for whole controls (the cue repaints the board); the host paints, and sends to
// the screen, only the parts whose pixels change.
class ScreenPlan {
public:
    // A repaint request, in client DP. True for the first one since the last
    // Changes: the presenter then has the host run Changes once the handler that asked
    // has returned, never in the middle of it.
    bool Request(const RectF& area);
    [[nodiscard]] bool Pending() const { return pending_; }

    // What to paint, given the plan of the whole client area as it stands now: where
    // it differs from the last one, or, with none to compare (the first time, or since
    // the client area changed size), every area requested. Overlays (see
    // ChangesOverScreen, `clearance` in DP) only where the screen is known to show the
    // last plan. From then on `now` is what the screen shows once they are painted.
    [[nodiscard]] ScreenChanges Changes(PaintPlan now, float clearance);

    // The host painted part of the window from the scene as it stands, not from
    // Changes (the window system asked for it). With changes pending, that part may
    // show them already: nothing is drawn over it before the next Changes has
    // repainted it.
    void PaintedFromScene();

    // The screen's pixels can no longer be told from the plan (the window system lost
    // them, or what the plan draws looks different now): the next Changes repaints
    // every area requested, changed or not.
    void Forget() { shown_.reset(); }

    // The plan of the whole client area that the last Changes took for the screen's.
    [[nodiscard]] const PaintPlan* Shown() const { return shown_ ? &*shown_ : nullptr; }

private:
    std::optional<PaintPlan> shown_;
    std::vector<RectF> requested_;
    bool pending_ = false;
    bool ahead_ = false;
};

}  // namespace ui
