#include "WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "Canvas.h"

namespace ui::web {

namespace {

// A deadline this close is met by the next animation frame: the pie's steps come with
// the frames the browser paints, and a step is painted in the frame that ran it.
constexpr Nanos frameInterval{1'000'000'000 / 60};

Key ToKey(int key) {
    switch (key) {
        case 0:
            return Key::Space;
        case 1:
            return Key::Enter;
        case 2:
            return Key::Tab;
        default:
            return Key::Other;
    }
}

// The host the page's events go to: one page, one program, one host.
WebHost* current = nullptr;

}  // namespace

WebHost* WebHost::Current() { return current; }

ButtonLook PageMetrics::Button(const RectF& box, bool) const {
    constexpr float border = 4;
    return {box.Inflated(-border), claBlack};
}

WebHost::WebHost() { current = this; }

WebHost::~WebHost() {
    if (form_) form_->SetSurface(nullptr);
    current = nullptr;
}

int WebHost::Run(TForm& mainForm, Scheduler& scheduler) {
    form_ = &mainForm;
    scheduler_ = &scheduler;
    watch_.emplace(scheduler);
    form_->SetSurface(this);
    // A page draws no frame around the stage: the window's outer width is its client's.
    form_->SetOuterWidth(static_cast<int>(std::lround(form_->ClientWidth())));
    pelorin_page_start(form_->ClientWidth(), form_->ClientHeight(), form_->Caption().c_str());
    // Opening the page shows the window and makes it the active one, as a desktop
    // shows and activates a program's window when it starts.
    form_->Activate();
    RepaintAll();
    Rearm();
    // The objects of main() stay where they are: the stack is not unwound.
    emscripten_exit_with_live_runtime();
    return 0;
}

void WebHost::Invalidate(const RectF& area) {
    dirty_ = dirty_.United(area);
    pelorin_page_request_frame();
}

void WebHost::RepaintAll() {
    if (form_) Invalidate({0, 0, form_->ClientWidth(), form_->ClientHeight()});
}

void WebHost::Pointer(int kind, PointF at) {
    switch (kind) {
        case 0:
            form_->MouseDown(at);
            break;
        case 1:
            form_->MouseUp(at);
            break;
        default:
            form_->CancelMouse();
            break;
    }
    Rearm();
}

void WebHost::KeyChange(bool down, Key key, bool repeat) {
    if (down) {
        form_->KeyDown(key, repeat);
    } else {
        form_->KeyUp(key, repeat);
    }
    Rearm();
}

void WebHost::Activation(bool active) {
    if (active) {
        form_->Activate();
    } else {
        // A press whose release goes elsewhere never becomes a click.
        form_->CancelMouse();
    }
    // Buttons show whether their window is the active one.
    RepaintAll();
    Rearm();
}

void WebHost::RunDue() {
    watch_->Fired();
    scheduler_->RunDue();
}

void WebHost::Woken() {
    // Timers fire on whole milliseconds of their own clock, now and then a little
    // early: then nothing is due yet, and the same deadline is armed again.
    const std::optional<Nanos> next = scheduler_->NextDeadline();
    const bool early = next && *next > scheduler_->Now();
    RunDue();
    Rearm(early);
}

void WebHost::Frame() {
    if (wakeOnFrame_) {
        wakeOnFrame_ = false;
        RunDue();
    }
    Paint();
    Rearm();
}

void WebHost::Paint() {
    if (dirty_.IsEmpty() || !form_) return;
    const RectF area = std::exchange(dirty_, RectF{});
    painter_.Paint(planner_.Plan(*form_, area, PageMetrics(pelorin_page_active() != 0)));
}

void WebHost::Rearm(bool early) {
    std::optional<Nanos> next;
    if (!watch_->Moved(next)) return;
    if (!next) {
        wakeOnFrame_ = false;
        pelorin_page_disarm();
        return;
    }
    const Nanos delay = std::max(*next - scheduler_->Now(), Nanos{0});
    const double delayMs = std::chrono::duration<double, std::milli>(delay).count();
    // A timer that came early waits on a timer again: a frame could be later than it.
    wakeOnFrame_ = delay <= frameInterval && !early;
    if (wakeOnFrame_) {
        pelorin_page_arm_frame(delayMs);
    } else {
        pelorin_page_arm_timeout(delayMs);
    }
}

}  // namespace ui::web

// The page's events, as library_pelorin.js passes them on.
extern "C" {

EMSCRIPTEN_KEEPALIVE void pelorin_web_pointer(int kind, float x, float y) {
    if (auto* host = ui::web::WebHost::Current()) host->Pointer(kind, {x, y});
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_key(int down, int key, int repeat) {
    if (auto* host = ui::web::WebHost::Current()) {
        host->KeyChange(down != 0, ui::web::ToKey(key), repeat != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_activation(int active) {
    if (auto* host = ui::web::WebHost::Current()) host->Activation(active != 0);
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_wake() {
    if (auto* host = ui::web::WebHost::Current()) host->Woken();
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_frame() {
    if (auto* host = ui::web::WebHost::Current()) host->Frame();
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_repaint() {
    if (auto* host = ui::web::WebHost::Current()) host->RepaintAll();
}
}
