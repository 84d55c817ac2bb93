#include "FocusWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <utility>

#ifdef PELORIN_X11
#include <xcb/xcb.h>
#endif

namespace ui::qt {

FocusWatch::FocusWatch(std::function<void()> gained, std::function<void()> lost)
    : gained_(std::move(gained)), lost_(std::move(lost)) {
    if (Available()) QCoreApplication::instance()->installNativeEventFilter(this);
}

FocusWatch::~FocusWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool FocusWatch::Available() {
#ifdef PELORIN_X11
    return QGuiApplication::platformName() == QLatin1String("xcb");
#else
    return false;
#endif
}

bool FocusWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                   qintptr* /*result*/) {
#ifdef PELORIN_X11
    if (window_ == 0 || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto type = event->response_type & ~0x80U;
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT) return false;
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    if (focus->event != window_) return false;
    // A focus that only passes through the pointer's window, or between this window and
    // one inside it, never leaves the window. Nor does a grab: the window manager takes
    // the keyboard for a moment, and gives it back, or moves the focus, which says so.
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR ||
        focus->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
        focus->detail == XCB_NOTIFY_DETAIL_NONE) {
        return false;
    }
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB) return false;
    if (type == XCB_FOCUS_IN) {
        gained_();
    } else {
        lost_();
    }
#else
    (void)eventType;
    (void)message;
#endif
    // Qt still sees every event: its own keyboard focus follows as it always does.
    return false;
}

}  // namespace ui::qt
