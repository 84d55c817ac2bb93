#pragma once

#include <optional>
#include <vector>

#include "Clock.h"

namespace ui {

// Anything that wants to run at a point in time: timers and animations.
class Scheduled {
public:
    virtual ~Scheduled() = default;
    // When it next wants to run, or nothing while it is idle.
    [[nodiscard]] virtual std::optional<Nanos> Due() const = 0;
    // Run now; `due` is the time it asked for, `now` the time it is.
    virtual void Fire(Nanos due, Nanos now) = 0;
    // Among items due at the same instant, lower ranks run first, so that an
    // animation reaches its end before a timer due at that same instant reacts.
    [[nodiscard]] virtual int Rank() const { return 0; }
};

// Runs what is due, one item at a time, on the UI thread. Nothing polls: the host
// asks for the next deadline after every event and sleeps until then.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    [[nodiscard]] const Clock& GetClock() const { return clock_; }
    [[nodiscard]] Nanos Now() const { return clock_.Now(); }

    // The instant that a timer or animation started now counts from. In the handler of
    // an item that ran on time, within a frame of its due time, it is that due time:
    // a round armed by the cue then ends its delay after the cue was due, not that
    // plus however late the wake-up came, and late wake-ups never add up from step to
    // step. After a longer hold-up (a suspended laptop), and outside any handler, it
    // is the clock's time: nothing then comes at once to make up for the wait.
    [[nodiscard]] Nanos StartTime() const { return onTimeDue_ ? *onTimeDue_ : clock_.Now(); }

    void Add(Scheduled* item);
    void Remove(Scheduled* item);

    // The earliest time anything wants to run.
    [[nodiscard]] std::optional<Nanos> NextDeadline() const;

    // Runs every item due at the clock's current time, earliest first.
    void RunDue();

private:
    [[nodiscard]] Scheduled* Earliest(std::optional<Nanos>* due) const;

    const Clock& clock_;
    std::vector<Scheduled*> items_;
    // The due time of the item running, while it runs on time.
    std::optional<Nanos> onTimeDue_;
};

}  // namespace ui
