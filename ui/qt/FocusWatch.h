#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

namespace ui::qt {

// Tells at once when the X server gives a window the keyboard focus or takes it away.
// Qt reports a window's deactivation only some time after the focus has gone, in case
// it comes straight back; a click that reaches the window in between would find it
// still active, and the late report would undo what the click did. The focus events
// come in the server's order with the clicks, so the window learns them where they
// belong.
class FocusWatch final : public QAbstractNativeEventFilter {
public:
    FocusWatch(std::function<void()> gained, std::function<void()> lost);
    ~FocusWatch() override;
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;

    // Whether the watch works here: under X, not under other platforms, where the
    // window goes by Qt's activation.
    [[nodiscard]] static bool Available();

    // The top-level X window to watch; 0 for none yet.
    void Watch(unsigned window) { window_ = window; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> gained_;
    std::function<void()> lost_;
    unsigned window_ = 0;
};

}  // namespace ui::qt
