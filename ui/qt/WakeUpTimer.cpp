#include "WakeUpTimer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <cstdint>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace ui::qt {

WakeUpTimer::WakeUpTimer(std::function<void()> onWake) : onWake_(std::move(onWake)) {
#ifdef __linux__
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // Reading clears the descriptor's readiness; a stale wake-up reads nothing.
            if (read(fd_, &expirations, sizeof expirations) == sizeof expirations) Wake();
        });
        return;
    }
#endif
    fallback_.setTimerType(Qt::PreciseTimer);
    fallback_.setSingleShot(true);
    connect(&fallback_, &QTimer::timeout, this, [this] { Wake(); });
}

WakeUpTimer::~WakeUpTimer() {
    notifier_.reset();
#ifdef __linux__
    if (fd_ >= 0) close(fd_);
#endif
}

void WakeUpTimer::Arm(Nanos delay) {
    using namespace std::chrono;
    // Zero would disarm a timerfd: the shortest real delay stands in for "now".
    delay = std::max(delay, Nanos{1});
#ifdef __linux__
    if (fd_ >= 0) {
        const auto s = duration_cast<seconds>(delay);
        itimerspec wake{};
        wake.it_value.tv_sec = static_cast<time_t>(s.count());
        wake.it_value.tv_nsec = static_cast<long>((delay - s).count());
        timerfd_settime(fd_, 0, &wake, nullptr);
        return;
    }
#endif
    // Rounded up: waking early would only mean going back to sleep.
    const auto ms = duration_cast<milliseconds>(delay + milliseconds(1) - Nanos{1});
    fallback_.start(static_cast<int>(std::min<milliseconds::rep>(ms.count(), 1'000'000'000)));
}

void WakeUpTimer::Disarm() {
#ifdef __linux__
    if (fd_ >= 0) {
        // Setting the timer also drops an expiry not yet read: it wakes no one.
        const itimerspec disarmed{};
        timerfd_settime(fd_, 0, &disarmed, nullptr);
        return;
    }
#endif
    fallback_.stop();
}

void WakeUpTimer::Wake() {
    if (onWake_) onWake_();
}

}  // namespace ui::qt
