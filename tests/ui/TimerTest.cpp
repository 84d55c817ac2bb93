#include "ui/Timer.h"

#include <vector>

#include "ModelFixture.h"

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
