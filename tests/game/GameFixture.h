#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "../ui/ScriptedRandom.h"
#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/VirtualClock.h"

namespace ui {
// Rectangles in failure messages as their numbers, not their bytes.
inline void PrintTo(const RectF& r, std::ostream* out) {
    std::ostringstream text;
    text << std::setprecision(9) << "{" << r.Left << ", " << r.Top << ", " << r.Width << " x "
         << r.Height << "}";
    *out << text.str();
}
}  // namespace ui

// The game's window on a virtual clock with a seeded random source, framed as on
// Windows 10 (outer width 1016) and activated once, as at start-up.
class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(std::uint64_t seed = 1) : app(clock, seed) { Open(); }
    // The same window drawing from `draws`, which the test fills.
    struct ScriptedDraws {};
    explicit GameFixture(ScriptedDraws) : app(clock, draws) { Open(); }

    void AdvanceMs(double ms) {
        clock.Advance(
            std::chrono::duration_cast<ui::Nanos>(std::chrono::duration<double, std::milli>(ms)),
            app.GetScheduler());
    }
    [[nodiscard]] double NowMs() const {
        return std::chrono::duration<double, std::milli>(clock.Now()).count();
    }

    // A click as the window would deliver it: on whatever is topmost at that point.
    void ClickAt(ui::PointF p) {
        form->MouseDown(p);
        form->MouseUp(p);
    }
    void ClickOn(const ui::TControl& c) { ClickAt(CentreOf(c)); }
    [[nodiscard]] static ui::PointF CentreOf(const ui::TControl& c) {
        const ui::RectF r = c.AbsoluteRect();
        return {r.Left + r.Width / 2, r.Top + r.Height / 2};
    }
    void PressStart() { ClickOn(*form->btnStart); }

    // The cue label on show, if any.
    [[nodiscard]] int VisibleCues() const {
        return int(form->txtLeft->Visible() && form->btnStart->Tag() > 0) +
               int(form->txtRight->Visible() && form->btnStart->Tag() > 0);
    }

    ui::VirtualClock clock;
    ScriptedRandom draws;  // used only by fixtures built with ScriptedDraws
    ui::TApplication app;
    TprjBrizzam* form = nullptr;

private:
    void Open() {
        app.CreateForm(form);
        form->SetOuterWidth(1016);
        form->Activate();
    }
};
