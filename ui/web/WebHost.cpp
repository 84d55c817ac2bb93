#include "WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "../Keys.h"
#include "../Presentation.h"
#include "Canvas.h"

namespace ui::web {

namespace {

// A deadline this close is met by the next animation frame: the pie's steps come with
// the frames the browser paints, and a step is painted in the frame that ran it.
constexpr Nanos frameInterval{1'000'000'000 / 60};

// The host the page's events go to: one page, one program, one host.
WebHost* current = nullptr;

}  // namespace

WebHost* WebHost::Current() { return current; }

ButtonLook PageMetrics::Button(const RectF& box, bool) const {
    constexpr float border = 4;
    return {box.Inflated(-border), claBlack};
}

WebHost::WebHost() { current = this; }

WebHost::~WebHost() { current = nullptr; }

int WebHost::Run(TForm& mainForm, Scheduler& scheduler) {
    form_ = &mainForm;
    scheduler_ = &scheduler;
    // Making the window measured every text it shows, a long task on a slow device:
    // the pictures are prepared in a task of their own and the stage is made in the
    // next, and the page draws and answers between.
    pelorin_page_show_soon();
    // The objects of main() stay where they are: the stack is not unwound.
    emscripten_exit_with_live_runtime();
    return 0;
}

void WebHost::Prepare() {
    // Decoded off the main thread while the stage is made and first painted, the
    // pictures can be in the first frame; begun only then, they came a frame or two
    // after it on a slow device.
    PreparePictures(
        static_cast<float>(pelorin_page_scale(form_->ClientWidth(), form_->ClientHeight())));
    pelorin_page_stage(form_->ClientWidth(), form_->ClientHeight());
}

void WebHost::Show() {
    // The canvas keeps its pixels between paints: a label coming up is drawn alone.
    presenter_ = std::make_unique<Presenter>(
        *form_, *scheduler_, planner_, static_cast<PaintSurface&>(*this), GetPaintObserver(), true);
    wake_ = std::make_unique<WakeUp>(*scheduler_, static_cast<Alarm&>(*this));
    // A page draws no frame around the stage: the window's outer width is its client's.
    form_->SetOuterWidth(static_cast<int>(std::lround(form_->ClientWidth())));
    // Lays the stage out, which tells the scale (Layout).
    pelorin_page_start(form_->ClientWidth(), form_->ClientHeight(), form_->Caption().c_str());
    // Those begun before at another scale or size are begun again as the stage has them.
    PreparePictures(presenter_->Scale());
    form_->OnPresentationKey = [this](Key key, bool shift) {
        ApplyPresentationKey(key, shift, *this);
    };
    // Opening the page shows the window and makes it the active one, as a desktop
    // shows and activates a program's window when it starts.
    form_->Activate();
    // The first frame painted now rather than in the browser's next frame, which then
    // only shows it: two shorter tasks on a slow device instead of one long one.
    presenter_->Present(PageMetrics(pelorin_page_active() != 0, presenter_->Scale()));
    Rearm();
}

bool WebHost::Presenting() const { return pelorin_page_presenting() != 0; }

void WebHost::EnterPresentation() { pelorin_page_present(1); }

void WebHost::LeavePresentation() { pelorin_page_present(0); }

void WebHost::PreparePictures(float scale) {
    for (const PictureDraw& picture : ScenePlanner::PlanPictures(
             *form_, {0, 0, form_->ClientWidth(), form_->ClientHeight()}, scale)) {
        if (picture.Picture) {
            pelorin_picture_prepare(picture.Picture->Data, picture.Picture->Size, picture.Box.Width,
                                    picture.Box.Height);
        }
    }
}

void WebHost::PostPresent() { pelorin_page_request_frame(); }

void WebHost::PaintFrame(const ui::Frame& frame) {
    const Nanos start = presenter_->PaintBegins();
    std::vector<DeviceRect> painted = frame.Parts;
    for (const DeviceRect& part : frame.Parts) {
        painter_.Paint(PartOf(*frame.Plan, presenter_->ToDp(part)), part);
    }
    for (const ui::Frame::Overlay& overlay : frame.Overlays) {
        painter_.Paint(frame.Plan->Primitives[overlay.Index], overlay.Box);
        painted.push_back(overlay.Box);
    }
    presenter_->PaintEnded(start, painted);
}

void WebHost::Layout(float pixelsPerDp) {
    if (!presenter_) return;
    presenter_->SetPixelsPerDp(pixelsPerDp);
    RepaintAll();
}

void WebHost::RepaintAll() {
    if (presenter_) presenter_->Damage({0, 0, form_->ClientWidth(), form_->ClientHeight()});
}

void WebHost::PointerDown(float x, float y) {
    form_->MouseDown(presenter_->ToDp(x, y));
    Rearm();
}

void WebHost::PointerUp(float x, float y) {
    form_->MouseUp(presenter_->ToDp(x, y));
    Rearm();
}

void WebHost::PointerCancel() {
    form_->CancelMouse();
    Rearm();
}

bool WebHost::KeyChange(bool down, unsigned keyCode, bool repeat, bool shift) {
    const Key key = KeyFromWindowsCode(keyCode);
    if (down) {
        form_->KeyDown(key, repeat, shift);
    } else {
        form_->KeyUp(key, repeat);
    }
    Rearm();
    // Tab is the window's and the browser's both: it moves the browser's focus on, to
    // the page's Start button for assistive technology and then out of the page, which
    // a key kept for the window would never let go.
    return key != Key::Other && key != Key::Tab;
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

void WebHost::Woken() {
    // Timers fire on whole milliseconds of their own clock, now and then a little
    // early: then nothing is due yet, and the same deadline is armed again.
    const std::optional<Nanos> next = form_->GetScheduler().NextDeadline();
    early_ = next && *next > clock_.Now();
    wake_->Rang();
    Rearm();
    early_ = false;
}

void WebHost::Frame() {
    if (wakeOnFrame_) {
        wakeOnFrame_ = false;
        wake_->Rang();
    }
    presenter_->Present(PageMetrics(pelorin_page_active() != 0, presenter_->Scale()));
    Describe();
    Rearm();
}

void WebHost::Describe() {
    AccessibleWindow now = DescribeForAccessibility(*form_);
    if (now == described_) return;
    described_ = std::move(now);
    pelorin_access_begin();
    for (const AccessibleNode& node : described_.Children) {
        pelorin_access_node(reinterpret_cast<std::uintptr_t>(node.Control),
                            node.Role == AccessibleRole::PushButton ? 1 : 0, node.Name.c_str(),
                            node.Heading ? 1 : 0);
    }
    pelorin_access_end();
}

void WebHost::PressAccessible(std::uintptr_t key) {
    // The key names a control of the last description, which may be out of date: the
    // layer presses only what is still a shown button of the window.
    for (const AccessibleNode& node : described_.Children) {
        if (reinterpret_cast<std::uintptr_t>(node.Control) == key) {
            ui::PressAccessible(*form_, node.Control);
            break;
        }
    }
    Rearm();
}

void WebHost::FocusArrived() {
    // The DOM button is out of a pointer's reach: whatever brought the focus to it was
    // the keyboard or an assistive tool, and the stage shows it on the window's own.
    form_->FocusArrivedByKeyboard();
    Rearm();
}

void WebHost::Rearm() {
    if (wake_) wake_->Rearm();
}

void WebHost::Arm(Nanos delay) {
    const double delayMs = std::chrono::duration<double, std::milli>(delay).count();
    // A timer that came early waits on a timer again: a frame could be later than it.
    wakeOnFrame_ = delay <= frameInterval && !early_;
    if (wakeOnFrame_) {
        pelorin_page_arm_frame(delayMs);
    } else {
        pelorin_page_arm_timeout(delayMs);
    }
}

void WebHost::Disarm() {
    wakeOnFrame_ = false;
    pelorin_page_disarm();
}

}  // namespace ui::web

// The page's events, as library_pelorin.js passes them on.
extern "C" {

EMSCRIPTEN_KEEPALIVE void pelorin_web_pointer_down(float x, float y) {
    if (auto* host = ui::web::WebHost::Current()) host->PointerDown(x, y);
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_pointer_up(float x, float y) {
    if (auto* host = ui::web::WebHost::Current()) host->PointerUp(x, y);
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_pointer_cancel() {
    if (auto* host = ui::web::WebHost::Current()) host->PointerCancel();
}

EMSCRIPTEN_KEEPALIVE int pelorin_web_key(int down, int keyCode, int repeat, int shift) {
    auto* host = ui::web::WebHost::Current();
    return host && host->KeyChange(down != 0, static_cast<unsigned>(keyCode), repeat != 0,
                                   shift != 0)
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_activation(int active) {
    if (auto* host = ui::web::WebHost::Current()) host->Activation(active != 0);
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_wake() {
    if (auto* host = ui::web::WebHost::Current()) host->Woken();
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_prepare() {
    if (auto* host = ui::web::WebHost::Current()) host->Prepare();
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_show() {
    if (auto* host = ui::web::WebHost::Current()) host->Show();
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_frame() {
    if (auto* host = ui::web::WebHost::Current()) host->Frame();
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_layout(double pixelsPerDp) {
    if (auto* host = ui::web::WebHost::Current()) host->Layout(static_cast<float>(pixelsPerDp));
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_repaint() {
    if (auto* host = ui::web::WebHost::Current()) host->RepaintAll();
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_press(std::uintptr_t key) {
    if (auto* host = ui::web::WebHost::Current()) host->PressAccessible(key);
}

EMSCRIPTEN_KEEPALIVE void pelorin_web_focus_arrived() {
    if (auto* host = ui::web::WebHost::Current()) host->FocusArrived();
}
}
