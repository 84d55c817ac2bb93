#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "../Clock.h"
#include "../WakeUp.h"

class QSocketNotifier;

namespace ui::qt {

// Wakes the UI thread once, a delay given to the nanosecond from now. Qt's timers
// count whole milliseconds and round up again on the way into the event loop's poll,
// so a deadline armed through them comes up to two milliseconds late. On Linux a
// timerfd watched by the event loop keeps to tens of microseconds; elsewhere a
// precise Qt timer, rounded up to the millisecond, stands in.
class WakeUpTimer final : public QObject, public Alarm {
public:
    explicit WakeUpTimer(std::function<void()> onWake);
    ~WakeUpTimer() override;
    WakeUpTimer(const WakeUpTimer&) = delete;
    WakeUpTimer& operator=(const WakeUpTimer&) = delete;

    void Arm(Nanos delay) override;
    void Disarm() override;

private:
    void Wake();

    std::function<void()> onWake_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer fallback_;
};

}  // namespace ui::qt
