/*
 * Runs a TFloatAnimation that turns a pie's EndAngle through 360 degrees in 4 seconds, and checks
 * the angle, the flags and the repaints as a virtual clock advances. Enabled and Running are
 * separate: Enabled is the flag as last set and stays true after the end, while Running holds only
 * while the value is moving. The tests enable the motion first and then advance time, as progress
 * is measured from the start.
 */
#include "ui/FloatAnimation.h"

#include "ModelFixture.h"
#include "ui/Shapes.h"

namespace {

// The countdown as the game sets it up: EndAngle from -90 to 270.
class FloatAnimationTest : public ModelFixture {
protected:
    FloatAnimationTest() {
        pie = form->Add<ui::TPie>("pie");
        pie->SetBounds({800, 550, 125, 125});
        motion = pie->Add<ui::TFloatAnimation>("motion");
        motion->SetPropertyName("EndAngle");
        motion->SetStartValue(-90);
        motion->SetStopValue(270);
        motion->SetDuration(4);
    }
    ui::TPie* pie = nullptr;
    ui::TFloatAnimation* motion = nullptr;
};

TEST_F(FloatAnimationTest, StartJumpsToStartValueThenMovesLinearly) {
    motion->SetEnabled(true);
    EXPECT_FLOAT_EQ(pie->EndAngle(), -90);
    for (int ms : {1000, 1000, 1000}) {
        AdvanceMs(ms);
        // 90 degrees a second: 0, 90 and 180 after the three steps. NowMs serves as the time since
        // the start, as the motion was enabled before the clock moved.
        EXPECT_NEAR(pie->EndAngle(), -90 + 360.0 * double(NowMs()) / 4000, 1e-3) << NowMs();
    }
}

TEST_F(FloatAnimationTest, ReachesStopValueAtDurationAndStaysEnabled) {
    motion->SetEnabled(true);
    // One millisecond short the angle is about 269.91, so the stop value must not come early.
    AdvanceMs(3999);
    EXPECT_LT(pie->EndAngle(), 270);
    AdvanceMs(1);
    EXPECT_FLOAT_EQ(pie->EndAngle(), 270);
    EXPECT_TRUE(motion->Enabled());
    EXPECT_FALSE(motion->Running());
    // A finished motion leaves nothing scheduled, so a host has no reason to wake up for it.
    EXPECT_FALSE(app.GetScheduler().NextDeadline());
}

TEST_F(FloatAnimationTest, EnabledTransitions) {
    struct Case {
        const char* what;
        int runForMs;  // -1: never started
        bool setTo;
        float expectAngle;
        bool expectEnabled;
        bool expectRunning;
    };
    const Case cases[] = {
        {"false while running jumps to the stop value", 1000, false, 270, false, false},
        {"false after the end only clears the flag", 5000, false, 270, false, false},
        {"true while running changes nothing", 1000, true, -90 + 90, true, true},
        {"false while never started does nothing", -1, false, 12, false, false},
        {"true after the end does nothing until cleared", 5000, true, 270, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the angle is set: the row before may have left the motion running, and
        // stopping it writes 270, which would replace the 12.
        motion->SetEnabled(false);
        pie->SetEndAngle(12);
        if (c.runForMs >= 0) {
            motion->SetEnabled(true);
            AdvanceMs(c.runForMs);
        }
        motion->SetEnabled(c.setTo);
        EXPECT_NEAR(pie->EndAngle(), c.expectAngle, 1e-3);
        EXPECT_EQ(motion->Enabled(), c.expectEnabled);
        EXPECT_EQ(motion->Running(), c.expectRunning);
    }
}

TEST_F(FloatAnimationTest, RestartAfterClearingStartsAgainFromTheStartValue) {
    motion->SetEnabled(true);
    AdvanceMs(5000);
    // The flag is still set after the end, so it must be cleared before true can start a new run.
    motion->SetEnabled(false);
    motion->SetEnabled(true);
    EXPECT_FLOAT_EQ(pie->EndAngle(), -90);
    EXPECT_TRUE(motion->Running());
}

TEST_F(FloatAnimationTest, ProgressFollowsTheClockNotTheNumberOfFrames) {
    motion->SetEnabled(true);
    // One big step: no frames in between, yet the value is where the time says.
    clock.JumpTo(std::chrono::milliseconds(3000));
    app.GetScheduler().RunDue();
    EXPECT_NEAR(pie->EndAngle(), 180, 1e-3);
}

TEST_F(FloatAnimationTest, StepsAtTheDisplayRateWhileRunning) {
    int changes = 0;
    motion->SetEnabled(true);
    // Read after the start, so the jump to -90 is not counted as a step.
    float last = pie->EndAngle();
    for (int i = 0; i < 1000; ++i) {
        AdvanceMs(1);
        if (pie->EndAngle() != last) ++changes;
        last = pie->EndAngle();
    }
    EXPECT_NEAR(changes, 60, 1);
}

TEST_F(FloatAnimationTest, DurationChangedMidRunAppliesToTheRest) {
    motion->SetEnabled(true);
    AdvanceMs(1000);
    // Time already run counts in full against the new duration: 1 s of 2 s is half, so one more
    // second ends it. Keeping the quarter done would leave 1.5 s to go.
    motion->SetDuration(2);
    AdvanceMs(1000);
    EXPECT_FLOAT_EQ(pie->EndAngle(), 270);
    EXPECT_FALSE(motion->Running());
}

TEST_F(FloatAnimationTest, HiddenParentDoesNotStart) {
    pie->SetVisible(false);
    motion->SetEnabled(true);
    EXPECT_TRUE(motion->Enabled());
    EXPECT_FALSE(motion->Running());
}

TEST_F(FloatAnimationTest, EachFrameRepaintsOnlyThePie) {
    motion->SetEnabled(true);
    repaints.clear();
    AdvanceMs(500);
    ASSERT_FALSE(repaints.empty());
    const ui::RectF box = pie->PaintArea();
    for (const ui::RectF& r : repaints) EXPECT_EQ(r, box);
}

}  // namespace
