#pragma once

#include <cstdint>
#include <memory>

#include "../Accessible.h"
#include "../Form.h"
#include "../Host.h"
#include "../PlatformMetrics.h"
#include "../Presentation.h"
#include "../Presenter.h"
#include "../ScenePlanner.h"
#include "../TextLayout.h"
#include "../WakeUp.h"
#include "FontResolver.h"
#include "PerformanceClock.h"
#include "ScenePainter.h"

namespace ui::web {

// The page's look of a push button (drawn by the page, see library_pelorin.js): the
// text inside a border of a few DP, and the focus shown, as browsers do, only once the
// keyboard has been used.
class PageMetrics final : public PlatformMetrics {
public:
    PageMetrics(bool active, float scale) : active_(active), scale_(scale) {}
    [[nodiscard]] ButtonLook Button(const RectF& box, bool pressed) const override;
    [[nodiscard]] bool WindowActive() const override { return active_; }
    [[nodiscard]] bool FocusHiddenUntilKeyboard() const override { return true; }
    [[nodiscard]] float DeviceScale() const override { return scale_; }

private:
    bool active_;
    float scale_;
};

// Runs the scene in a web page: the window is a stage on the page, drawn on a canvas;
// the page's timers, animation frames and events drive the scheduler. The browser
// keeps the event loop: Run shows the window and hands control back to the page,
// leaving everything the program made alive.
class WebHost final : public Host,
                      private PaintSurface,
                      private Alarm,
                      private PresentationSurface {
public:
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    [[nodiscard]] const Clock& GetClock() const override { return clock_; }
    [[nodiscard]] TextMetrics& Metrics() override { return layout_; }
    // Never returns: the page goes on calling in.
    int Run(TForm& mainForm, Scheduler& scheduler) override;

    // What the page reports, through the pelorin_web_* entry points; positions are
    // the canvas's pixels.
    static WebHost* Current();
    void PointerDown(float x, float y);
    void PointerUp(float x, float y);
    void PointerCancel();
    // Whether the key is one the window acts on (the page then keeps it for itself).
    bool KeyChange(bool down, unsigned keyCode, bool repeat, bool shift = false);
    void Activation(bool active);
    void Woken();
    void Frame();
    // The canvas's pixels per DP, and the canvas cleared.
    void Layout(float pixelsPerDp);
    // What the canvas shows is stale (a picture finished decoding).
    void RepaintAll();
    // The page's DOM button of the node with this key was activated: a screen reader's
    // action, a switch, or a click from wherever the browser took one.
    void PressAccessible(std::uintptr_t key);
    // The browser's focus came to the DOM button, by Tab or an assistive tool.
    void FocusArrived();
    // The window's pictures begun to decode, once the program has started.
    void Prepare();
    // The stage made and the window shown, after that.
    void Show();

private:
    void PostPresent() override;
    void PaintFrame(const ui::Frame& frame) override;
    void Arm(Nanos delay) override;
    void Disarm() override;
    // The page already fills the browser's window with the stage: presentation is its
    // full screen, which the page reports back as one activation.
    [[nodiscard]] bool Presenting() const override;
    void EnterPresentation() override;
    void LeavePresentation() override;
    // The decoding of the window's pictures begun for the canvas's pixels at `scale`.
    void PreparePictures(float scale);
    // After every call from the page: the wake-up on the next deadline.
    void Rearm();
    // The page's DOM told what the window now shows, when that changed.
    void Describe();

    PerformanceClock clock_;
    FontResolver fonts_;
    TextLayout layout_{fonts_};
    ScenePlanner planner_{layout_};
    ScenePainter painter_;
    TForm* form_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<WakeUp> wake_;
    // The wake-up is the next animation frame rather than a timer.
    bool wakeOnFrame_ = false;
    // The timer came early: nothing was due yet.
    bool early_ = false;
    // What the page's DOM was last told.
    AccessibleWindow described_;
};

}  // namespace ui::web
