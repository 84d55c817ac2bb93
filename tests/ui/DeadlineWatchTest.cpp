/*
 * Drives one DeadlineWatch through a fixed sequence of host events and checks when it asks for the
 * wake-up to be set again. Two stub items give the scheduler its deadlines; their due times are
 * written directly before each question. The watch lives through the whole sequence, so a row's
 * expected answer depends on the rows before it and their order matters.
 */
#include "ui/DeadlineWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "ui/VirtualClock.h"

namespace {

using std::chrono::milliseconds;

class Item final : public ui::Scheduled {
public:
    [[nodiscard]] std::optional<ui::Nanos> Due() const override { return due; }
    void Fire(ui::Nanos, ui::Nanos) override {}
    std::optional<ui::Nanos> due;
};

// One host's life: each step changes the scheduler or reports the wake-up, then asks
// as a host does after an event.
TEST(DeadlineWatch, ArmsOnlyWhenTheNextDeadlineMovedOrTheWakeUpWentOff) {
    ui::VirtualClock clock;
    ui::Scheduler scheduler(clock);
    ui::DeadlineWatch watch(scheduler);
    Item a;
    Item b;
    scheduler.Add(&a);
    scheduler.Add(&b);

    struct Step {
        const char* what;
        std::optional<ui::Nanos> aDue, bDue;
        bool fired;
        bool moved;
        // Compared only where moved is true; the other rows leave it empty.
        std::optional<ui::Nanos> next;
    };
    const Step steps[] = {
        {"first question: arm, here to nothing", {}, {}, false, true, {}},
        {"nothing pending still", {}, {}, false, false, {}},
        {"a timer starts", milliseconds(500), {}, false, true, milliseconds(500)},
        {"an event that changes nothing", milliseconds(500), {}, false, false, {}},
        {"a later item leaves the earliest as it was",
         milliseconds(500),
         milliseconds(900),
         false,
         false,
         {}},
        {"an earlier item", milliseconds(500), milliseconds(200), false, true, milliseconds(200)},
        {"the wake-up went off, nothing ran", milliseconds(500), milliseconds(200), true, true,
         milliseconds(200)},
        {"it ran and moved on", milliseconds(500), milliseconds(700), true, true,
         milliseconds(500)},
        {"everything stops", {}, {}, false, true, {}},
    };
    for (const Step& step : steps) {
        a.due = step.aDue;
        b.due = step.bDue;
        // Told before the question, as a spent wake-up must be armed again even for an unchanged
        // deadline: in the first fired row it is 200 ms before and after, and the answer is still
        // true.
        if (step.fired) watch.Fired();
        // No row expects -1 ms, so a Moved that returned true without writing next would fail even
        // where the expected deadline is empty.
        std::optional<ui::Nanos> next = milliseconds(-1);
        EXPECT_EQ(watch.Moved(next), step.moved) << step.what;
        if (step.moved) {
            EXPECT_EQ(next, step.next) << step.what;
        }
    }
}

}  // namespace
