#include "ui/Timer.h"

#include <vector>

#include "ModelFixture.h"
#include "ui/FloatAnimation.h"
#include "ui/Shapes.h"

namespace {

class TimerTest : public ModelFixture {
protected:
    TimerTest() {
        timer = form->Add<ui::TTimer>("timer");
        timer->OnTimer = [this](ui::TComponent*) { ticks.push_back(NowMs()); };
    }
    ui::TTimer* timer = nullptr;
    std::vector<std::int64_t> ticks;
};

TEST_F(TimerTest, RepeatsEveryIntervalWhileEnabled) {
    timer->SetInterval(1000);
    AdvanceMs(300);
    timer->SetEnabled(true);
    AdvanceMs(3500);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1300, 2300, 3300}));
}

TEST_F(TimerTest, DisabledTimerNeverFires) {
    timer->SetInterval(10);
    AdvanceMs(1000);
    timer->SetEnabled(true);
    timer->SetEnabled(false);
    AdvanceMs(1000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(app.GetScheduler().NextDeadline());
}

TEST_F(TimerTest, EnablingAgainRestartsTheCountFromThatMoment) {
    timer->SetInterval(1000);
    timer->SetEnabled(true);
    AdvanceMs(700);
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    AdvanceMs(1500);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1700}));
}

TEST_F(TimerTest, EnablingWhileEnabledKeepsTheCount) {
    timer->SetInterval(1000);
    timer->SetEnabled(true);
    AdvanceMs(700);
    timer->SetEnabled(true);
    AdvanceMs(400);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000}));
}

TEST_F(TimerTest, NewIntervalWhileEnabledRestartsFromNow) {
    timer->SetInterval(1000);
    timer->SetEnabled(true);
    AdvanceMs(600);
    timer->SetInterval(250);
    AdvanceMs(600);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{850, 1100}));
}

TEST_F(TimerTest, HandlerStoppingItselfFiresOnce) {
    timer->SetInterval(1000);
    timer->OnTimer = [this](ui::TComponent* sender) {
        EXPECT_EQ(sender, timer);
        ticks.push_back(NowMs());
        timer->SetEnabled(false);
    };
    timer->SetEnabled(true);
    AdvanceMs(10'000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000}));
}

TEST_F(TimerTest, ZeroIntervalNeverFires) {
    timer->SetInterval(0);
    timer->SetEnabled(true);
    AdvanceMs(5000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, LateWakeUpDropsMissedTicksInsteadOfBursting) {
    // A host held up for 3.5 intervals delivers one tick, then keeps the rhythm.
    ui::Scheduler& s = app.GetScheduler();
    timer->SetInterval(100);
    timer->SetEnabled(true);
    clock.JumpTo(std::chrono::milliseconds(350));
    s.RunDue();
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{350}));
    EXPECT_EQ(s.NextDeadline(), std::chrono::milliseconds(450));
}

// The game's cue: a timer's handler arms the answer's timer and starts the countdown.
// Woken a little late, what it starts counts from when the cue was due, so the
// lateness does not carry over to the answer; held up for longer (a machine that
// slept), from when it ran, so the answer does not follow the cue at once.
TEST_F(TimerTest, WhatAHandlerStartsCountsFromItsDueTimeWhenItRanOnTime) {
    auto* pie = form->Add<ui::TPie>("pie");
    pie->SetBounds({800, 550, 125, 125});
    auto* countdown = pie->Add<ui::TFloatAnimation>("countdown");
    countdown->SetPropertyName("EndAngle");
    countdown->SetStartValue(-90);
    countdown->SetStopValue(270);
    countdown->SetDuration(2);
    auto* answer = form->Add<ui::TTimer>("answer");
    answer->SetInterval(2000);
    timer->OnTimer = [&](ui::TComponent*) {
        timer->SetEnabled(false);
        answer->SetEnabled(true);
        countdown->SetEnabled(true);
    };
    struct Case {
        std::int64_t lateUs;
        std::int64_t answerDueUs;
    };
    for (const Case c : {Case{0, 3'000'000}, Case{3'000, 3'000'000}, Case{16'600, 3'000'000},
                         Case{17'000, 3'017'000}, Case{400'000, 3'400'000}}) {
        SCOPED_TRACE(c.lateUs);
        clock.JumpTo(std::chrono::microseconds(0));
        answer->SetEnabled(false);
        countdown->SetEnabled(false);
        timer->SetInterval(1000);
        timer->SetEnabled(true);
        clock.JumpTo(std::chrono::microseconds(1'000'000 + c.lateUs));
        app.GetScheduler().RunDue();
        EXPECT_EQ(answer->NextTick(), std::chrono::microseconds(c.answerDueUs));
        EXPECT_EQ(countdown->EndTime(), std::chrono::microseconds(c.answerDueUs));
    }
    // A click is no handler of the clock's: what it starts counts from the click.
    answer->SetEnabled(false);
    clock.JumpTo(std::chrono::milliseconds(5003));
    answer->SetEnabled(true);
    EXPECT_EQ(answer->NextTick(), std::chrono::milliseconds(7003));
}

TEST_F(TimerTest, DestroyedWithItsWindowLeavesNothingScheduled) {
    {
        ui::TForm window(app.Context());
        auto* pane = window.Add<ui::TControl>("pane");
        pane->Add<ui::TTimer>("t")->SetEnabled(true);
        EXPECT_TRUE(app.GetScheduler().NextDeadline());
    }
    EXPECT_FALSE(app.GetScheduler().NextDeadline()) << "no entry left pointing at a dead timer";
    AdvanceMs(5000);
}

}  // namespace
