#include "Timing.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace window_test {

ControlTimers::ControlTimers(Clock::time_point from, std::vector<Clock::duration> delays)
    : from_(from), delays_(std::move(delays)), thread_([this] { Run(); }) {}

ControlTimers::~ControlTimers() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ControlTimers::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    Clock::time_point last = from_;
    for (const Clock::duration delay : delays_) {
        // A plain sleep until the deadline, which only the end of the test cuts short.
        if (changed_.wait_until(lock, last + delay, [this] { return stop_; })) return;
        last = Clock::now();
        woke_.push_back(last);
        changed_.notify_all();
    }
}

Clock::time_point ControlTimers::Due(size_t i) const {
    Clock::time_point due = from_;
    for (size_t k = 0; k <= i && k < delays_.size(); ++k) due += delays_[k];
    return due;
}

Clock::time_point ControlTimers::Woke(size_t i) {
    if (i >= delays_.size()) return Due(i);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return woke_.size() > i || stop_; });
    return woke_.size() > i ? woke_[i] : Due(i);
}

Clock::duration ControlTimers::Lateness(size_t i) {
    return std::max(Clock::duration::zero(), Woke(i) - Due(i));
}

namespace {

// The shots around the moment something came must be close enough to time it.
void ExpectCloseShots(const Seen& seen, const std::string& what) {
    EXPECT_TRUE(seen.By - seen.NotYet <= LongestShotGap)
        << what << ": the last shot without it and the first with it are "
        << Ms(seen.By - seen.NotYet) << " ms apart, too far to time it";
}

}  // namespace

void ExpectOnTime(const Seen& seen, const std::string& what, Clock::time_point origin,
                  Clock::time_point due, Clock::time_point control,
                  std::chrono::milliseconds margin) {
    if (!seen.Came) {
        ADD_FAILURE() << what << " never came; due " << Ms(due - origin) << " ms in";
        return;
    }
    // Strict: the first shot that showed it was in hand no earlier than it was due.
    EXPECT_TRUE(seen.By >= due) << what << " came early: on screen " << Ms(seen.By - origin)
                                << " ms in at the latest, due " << Ms(due - origin) << " ms in";
    // The plain timer's lateness, and what showing it may add: the last shot that did
    // not show it yet was taken no later than that.
    const Clock::time_point latest = std::max(due, control) + margin;
    EXPECT_TRUE(seen.NotYet <= latest)
        << what << " came late: not on screen yet " << Ms(seen.NotYet - origin) << " ms in, due "
        << Ms(due - origin) << " ms in; a plain timer of the same delay woke "
        << Ms(control - origin) << " ms in, and the margin is " << margin.count() << " ms";
    ExpectCloseShots(seen, what);
}

void AskToActivate(Desktop& desktop, const RunningGame& game) {
    // Source 2, a pager or taskbar; time 0, now.
    desktop.X().SendToRoot(game.Client(), "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
}

void ExpectAtOnce(const Seen& seen, const std::string& what, Allowance& allowance) {
    if (!seen.Came) {
        ADD_FAILURE() << what << " never came";
        return;
    }
    const Clock::time_point asked = allowance.Asked();
    const Clock::time_point latest = allowance.Ends();
    std::printf("%s: %ld-%ld ms after the input\n", what.c_str(), Ms(seen.NotYet - asked),
                Ms(seen.By - asked));
    EXPECT_TRUE(seen.NotYet <= latest)
        << what << " did not come at once: not on screen yet " << Ms(seen.NotYet - asked)
        << " ms after the input went out; a plain timer of " << allowance.Margin().count()
        << " ms started with it went off after " << Ms(latest - asked) << " ms";
    ExpectCloseShots(seen, what);
}

}  // namespace window_test
