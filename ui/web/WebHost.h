#pragma once

#include <optional>

#include "../DeadlineWatch.h"
#include "../Form.h"
#include "../Host.h"
#include "../PlatformMetrics.h"
#include "../ScenePlanner.h"
#include "../TextLayout.h"
#include "FontResolver.h"
#include "PerformanceClock.h"
#include "ScenePainter.h"

namespace ui::web {

// The page's look of a push button (drawn by the page, see library_pelorin.js): the
// text inside a border of a few DP, and the focus shown, as browsers do, only once the
// keyboard has been used.
class PageMetrics final : public PlatformMetrics {
public:
    explicit PageMetrics(bool active) : active_(active) {}
    [[nodiscard]] ButtonLook Button(const RectF& box, bool pressed) const override;
    [[nodiscard]] bool WindowActive() const override { return active_; }
    [[nodiscard]] bool FocusHiddenUntilKeyboard() const override { return true; }

private:
    bool active_;
};

// Runs the scene in a web page: the window is a stage on the page, drawn on a canvas;
// the page's timers, animation frames and events drive the scheduler. The browser
// keeps the event loop: Run shows the window and hands control back to the page,
// leaving everything the program made alive.
class WebHost final : public Host, private FormSurface {
public:
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    [[nodiscard]] const Clock& GetClock() const override { return clock_; }
    [[nodiscard]] TextMetrics& Metrics() override { return layout_; }
    // Never returns: the page goes on calling in.
    int Run(TForm& mainForm, Scheduler& scheduler) override;

    // What the page reports, through the pelorin_web_* entry points.
    static WebHost* Current();
    void Pointer(int kind, PointF at);
    void KeyChange(bool down, Key key, bool repeat);
    void Activation(bool active);
    void Woken();
    void Frame();
    void RepaintAll();

private:
    void Invalidate(const RectF& area) override;
    void RunDue();
    void Rearm(bool early = false);
    void Paint();

    PerformanceClock clock_;
    FontResolver fonts_;
    TextLayout layout_{fonts_};
    ScenePlanner planner_{layout_};
    ScenePainter painter_;
    TForm* form_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    std::optional<DeadlineWatch> watch_;
    // The wake-up is the next animation frame rather than a timer.
    bool wakeOnFrame_ = false;
    RectF dirty_;
};

}  // namespace ui::web
