/*
 * Drives the game form on a virtual clock and checks its rounds, layout and selection frame. A
 * press on Start begins a 1000 ms wait, then a random cue starts two things together: a filling
 * pie and a separate timer that brings the answer. The press counter and the picture positions
 * carry over from round to round, so later rounds are shorter and start from moved pictures.
 * Activation measures the middle and the step sizes again, so the window width must be set before
 * it.
 */
#include <cmath>

#include "GameFixture.h"

namespace {

using Game = GameFixture;

TEST_F(Game, StartsReadyWithBothPicturesAndNoTimeUpOrFrame) {
    EXPECT_TRUE(form->imgLeft->Visible());
    EXPECT_TRUE(form->imgRight->Visible());
    EXPECT_EQ(form->txtLeft->Text(), "左手");
    EXPECT_EQ(form->txtRight->Text(), "右手");
    EXPECT_EQ(form->txtInstruction->Text(), "Sovrati");
    EXPECT_FALSE(form->txtTimeUp->Visible());
    EXPECT_FALSE(form->OptBox->Visible());
    EXPECT_FLOAT_EQ(form->TimeLeftPie->StartAngle(), 0);
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), -90);
    EXPECT_EQ(form->btnStart->Tag(), 0);
    EXPECT_EQ(form->mySelect, 0);
    // An empty deadline means that neither a timer nor an animation is waiting to run.
    EXPECT_FALSE(app.GetScheduler().NextDeadline()) << "nothing runs before the first press";
}

TEST_F(Game, FirstRoundTimeline) {
    PressStart();
    EXPECT_EQ(form->btnStart->Tag(), 1);
    EXPECT_EQ(form->txtInstruction->Text(), "請按指示舉上左手或右手");
    EXPECT_FALSE(form->imgLeft->Visible());
    EXPECT_FALSE(form->imgRight->Visible());
    EXPECT_EQ(VisibleCues(), 0);
    // Start and end angle are now both -90, an empty sweep. The end angle then grows by 360 to
    // 270, a full disc.
    EXPECT_FLOAT_EQ(form->TimeLeftPie->StartAngle(), -90);

    // Stops one microsecond short of the deadline, so the next tiny step proves the exact moment
    // of the cue.
    AdvanceMs(999.999);
    EXPECT_EQ(VisibleCues(), 0) << "nothing before 1000 ms";
    AdvanceMs(0.001);
    ASSERT_EQ(VisibleCues(), 1) << "the cue at 1000 ms";
    // The side is drawn at random, so the test reads it and expects the matching label and
    // picture.
    const bool left = form->mySelect == 1;
    EXPECT_EQ(form->txtLeft->Visible(), left);
    EXPECT_EQ(form->txtLeft->Text(), "舉左手");
    EXPECT_EQ(form->txtRight->Text(), "舉右手");
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), -90) << "the pie starts empty";
    EXPECT_TRUE(form->PieMotion->Running());

    // 2875 ms is half of 5750, so the end angle should be near -90 + 180 = 90.
    AdvanceMs(5750 / 2.0);
    // The pie shows its last frame, at most one frame (about a degree) behind.
    EXPECT_NEAR(form->TimeLeftPie->EndAngle(), 90, 1.1) << "half the time, half the disc";
    AdvanceMs(5750 / 2.0 - 0.001);
    EXPECT_FALSE(form->txtTimeUp->Visible());
    EXPECT_FALSE(form->imgLeft->Visible() || form->imgRight->Visible());
    AdvanceMs(0.001);
    EXPECT_TRUE(form->txtTimeUp->Visible()) << "Time Up at 1000 + 5750 ms";
    EXPECT_EQ(form->imgLeft->Visible(), left);
    EXPECT_EQ(form->imgRight->Visible(), !left);
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), 270) << "the pie full at the answer";
    EXPECT_EQ(VisibleCues(), 1) << "the cue stays beside its picture";
    EXPECT_FALSE(app.GetScheduler().NextDeadline()) << "nothing runs once answered";
}

TEST_F(Game, EachPressShortensTheCountdown) {
    // Each press takes off 250 ms: press 14 gives 5750 - 13 * 250 = 2500, and the last two entries
    // show that the time goes no lower.
    const int expected[] = {5750, 5500, 5250, 5000, 4750, 4500, 4250, 4000, 3750, 3500,
                            3250, 3000, 2750, 2500, 2500, 2500};
    for (int want : expected) {
        PressStart();
        AdvanceMs(1000);
        // Both deadlines are measured from the cue, not from the press a second earlier.
        const auto cue = clock.Now();
        EXPECT_FLOAT_EQ(form->PieMotion->Duration(), want / 1000.0f);
        EXPECT_EQ(form->timImage->Interval(), static_cast<std::uint32_t>(want));
        // Must stop the test when empty, because the next line dereferences the value.
        ASSERT_TRUE(form->timImage->NextTick());
        EXPECT_EQ(*form->timImage->NextTick() - cue, std::chrono::milliseconds(want));
        EXPECT_EQ(*form->PieMotion->EndTime() - cue, std::chrono::milliseconds(want));
        AdvanceMs(want);
        EXPECT_TRUE(form->txtTimeUp->Visible());
    }
}

TEST_F(Game, CounterHoldsAtItsMaximum) {
    // The first press reaches the maximum. The second would overflow a 32-bit counter, which has
    // to hold instead, and the countdown stays at its 2500 ms floor.
    form->btnStart->SetTag(std::numeric_limits<std::int32_t>::max() - 1);
    PressStart();
    PressStart();
    EXPECT_EQ(form->btnStart->Tag(), std::numeric_limits<std::int32_t>::max());
    AdvanceMs(1000);
    EXPECT_EQ(form->timImage->Interval(), 2500u);
}

TEST_F(Game, StartWhileWaitingGivesOneCuePerPress) {
    PressStart();
    AdvanceMs(600);
    PressStart();
    EXPECT_EQ(form->btnStart->Tag(), 2);
    AdvanceMs(999);
    EXPECT_EQ(VisibleCues(), 0) << "the count started again at the second press";
    AdvanceMs(1);
    EXPECT_EQ(VisibleCues(), 1);
    // 5500 rather than 5750: the press that was overtaken still counts towards the shortening.
    EXPECT_EQ(form->timImage->Interval(), 5500u);
    AdvanceMs(5500);
    EXPECT_TRUE(form->txtTimeUp->Visible());
    // A long idle stretch shows that no round starts without a press.
    AdvanceMs(60'000);
    EXPECT_EQ(form->btnStart->Tag(), 2);
}

TEST_F(Game, StartWhileCountingCancelsTheAnswerAndThePieGoesOnUntilTheCue) {
    PressStart();
    // The pie is 2000 of 5750 ms along here, with its end angle near 35.
    AdvanceMs(1000 + 2000);
    const float filling = form->TimeLeftPie->EndAngle();
    PressStart();
    EXPECT_EQ(VisibleCues(), 0) << "the cue is hidden";
    EXPECT_FALSE(form->timImage->Enabled()) << "the pending answer is cancelled";
    AdvanceMs(500);
    EXPECT_GT(form->TimeLeftPie->EndAngle(), filling) << "the old countdown goes on filling";
    EXPECT_TRUE(form->PieMotion->Running());
    AdvanceMs(500);
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), -90) << "and restarts empty at the new cue";
    EXPECT_FALSE(form->txtTimeUp->Visible());
    // The first round's answer was due at 6750 ms. This advance runs from 4000 to 9499, so a
    // leftover timer would show Time Up too early.
    AdvanceMs(5499);
    EXPECT_FALSE(form->txtTimeUp->Visible()) << "no answer from the cancelled round";
    AdvanceMs(1);
    EXPECT_TRUE(form->txtTimeUp->Visible());
}

TEST_F(Game, ActivationWhileCountingFillsThePieButTheAnswerStillComes) {
    PressStart();
    AdvanceMs(1000 + 1000);
    ClickOn(*form->imgLogo);
    EXPECT_TRUE(form->OptBox->Visible());
    form->Activate();
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), 270) << "full at once";
    EXPECT_FALSE(form->PieMotion->Running());
    EXPECT_FALSE(form->OptBox->Visible());
    EXPECT_FALSE(form->txtTimeUp->Visible());
    // Activation came 1000 ms into the countdown, leaving 4750. Ending the animation must not
    // touch the answer timer.
    AdvanceMs(4749);
    EXPECT_FALSE(form->txtTimeUp->Visible());
    AdvanceMs(1);
    EXPECT_TRUE(form->txtTimeUp->Visible()) << "the answer still at its time";
}

TEST_F(Game, ActivationWhileAnsweredHidesTimeUpButKeepsTheState) {
    PressStart();
    AdvanceMs(1000 + 5750);
    form->Activate();
    EXPECT_FALSE(form->txtTimeUp->Visible());
    EXPECT_TRUE(form->imgLeft->Visible() || form->imgRight->Visible());
    EXPECT_EQ(VisibleCues(), 1);
}

// Forces the side of the next cue by picking a seed that draws it.
class SteeredGame : public GameFixture {
protected:
    // Plays a round whose cue falls on the given side (1 left, 2 right).
    void PlayRoundOn(int side) {
        // Plays rounds until the wanted side is drawn. Every attempt is a real press, so the
        // counter rises and the countdown shortens along the way.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const float leftX = form->txtLeft->Position().X;
            const float rightX = form->txtRight->Position().X;
            const float imgLeftX = form->imgLeft->Position().X;
            const float imgRightX = form->imgRight->Position().X;
            PressStart();
            AdvanceMs(1000);
            if (form->mySelect == side) {
                // Longer than the longest countdown of 5750 ms, so the round is answered on
                // return.
                AdvanceMs(10'000);
                return;
            }
            // Undo the other side's move: this test is about one side at a time.
            form->txtLeft->SetPositionX(leftX);
            form->txtRight->SetPositionX(rightX);
            form->imgLeft->SetPositionX(imgLeftX);
            form->imgRight->SetPositionX(imgRightX);
        }
        FAIL() << "side " << side << " never came up";
    }
};

// The gaps come from the pictures: (383 - 50) / 8 = 41.625 and (700 - 383) / 8 = 39.625. The steps
// start from the labels, 48 + 41.625 = 89.625 and 704 - 39.625 = 664.375, and each picture ends at
// its label's X.
TEST_F(SteeredGame, WorkedExampleForAnOuterWidthOf1016) {
    EXPECT_DOUBLE_EQ(form->MidLeft(), 383);
    EXPECT_DOUBLE_EQ(form->GapLeft(), 41.625);
    EXPECT_DOUBLE_EQ(form->GapRight(), 39.625);
    PlayRoundOn(1);
    EXPECT_FLOAT_EQ(form->txtLeft->Position().X, 89.625f);
    EXPECT_FLOAT_EQ(form->imgLeft->Position().X, 89.625f);
    EXPECT_TRUE(form->imgLeft->Visible());
    PlayRoundOn(2);
    EXPECT_FLOAT_EQ(form->txtRight->Position().X, 664.375f);
    EXPECT_FLOAT_EQ(form->imgRight->Position().X, 664.375f);
}

// Eight steps bring the left label to 48 + 333 = 381 and the right one to 704 - 317 = 387. A full
// ninth step would pass 383, so it must stop there, and exact equality is expected.
TEST_F(SteeredGame, NinthCueOnASideLandsExactlyOnTheMiddleAndStays) {
    for (int side : {1, 2}) {
        ui::TLabel* label = side == 1 ? form->txtLeft : form->txtRight;
        for (int cue = 1; cue <= 12; ++cue) {
            PlayRoundOn(side);
            const float x = label->Position().X;
            if (cue < 9) {
                EXPECT_NE(x, 383.0f) << "cue " << cue;
                // The bound is the label's starting distance from the middle, so no cue may leave
                // it farther away than its design place.
                EXPECT_NEAR(x, 383.0f, side == 1 ? 383 - 48 : 704 - 383) << "cue " << cue;
            } else {
                EXPECT_EQ(x, 383.0f) << "cue " << cue;
            }
            if (cue == 8) {
                EXPECT_NEAR(x, 383.0f, 4.0f) << "within a few DP after eight";
            }
        }
    }
}

TEST_F(SteeredGame, ASideNeverCuedKeepsItsDesignPlace) {
    for (int i = 0; i < 5; ++i) PlayRoundOn(1);
    EXPECT_FLOAT_EQ(form->txtRight->Position().X, 704);
    EXPECT_FLOAT_EQ(form->imgRight->Position().X, 700);
}

TEST_F(SteeredGame, ActivationMeasuresStepsFromWherePicturesStandNow) {
    PlayRoundOn(1);
    form->Activate();
    // The left picture now stands at 89.625, so its new step is 293.375 / 8, about 36.67. The
    // right one has not moved and keeps its gap.
    EXPECT_DOUBLE_EQ(form->GapLeft(), std::abs(89.625 - 383) / 8);
    EXPECT_DOUBLE_EQ(form->GapRight(), 39.625);
}

TEST_F(Game, ResizingDoesNotChangeTheMiddleUntilActivation) {
    form->SetClientSize(1400, 900);
    form->SetOuterWidth(1416);
    EXPECT_DOUBLE_EQ(form->MidLeft(), 383);
    EXPECT_EQ(form->BackGround->AbsoluteRect(), (ui::RectF{0, 0, 1400, 900}));
    EXPECT_EQ(form->btnStart->AbsoluteRect(), (ui::RectF{310, 550, 385, 129}));
    form->Activate();
    // The middle is (1416 - 250) / 2 = 583, against (1016 - 250) / 2 = 383 before. Resizing moves
    // the background and button at once, but this value waits for activation.
    EXPECT_DOUBLE_EQ(form->MidLeft(), 583);
}

TEST_F(Game, FrameForEachPicture) {
    struct Case {
        const char* what;
        // A pointer to member lets the table name a picture without a form; it is applied to the
        // fixture's form in the loop.
        ui::TImage* TprjBrizzam::*picture;
        ui::RectF expect;
    };
    const Case cases[] = {
        {"left hand", &TprjBrizzam::imgLeft, {40, 90, 270, 430}},
        {"right hand", &TprjBrizzam::imgRight, {690, 90, 270, 430}},
        {"logo, reaching past the window", &TprjBrizzam::imgLogo, {-8, 630, 270, 970}},
    };
    for (const Case& c : cases) {
        ClickOn(*(form->*c.picture));
        EXPECT_TRUE(form->OptBox->Visible()) << c.what;
        EXPECT_EQ(form->OptBox->AbsoluteRect(), c.expect) << c.what;
        EXPECT_EQ(form->BackGround->Children().front().get(), form->OptBox)
            << "painted first, behind the pictures";
    }
}

TEST_F(SteeredGame, FrameFollowsAPictureMovedByACue) {
    PlayRoundOn(1);
    ClickOn(*form->imgLeft);
    // The frame starts 10 to the left of the picture: 89.625 - 10 = 79.625.
    EXPECT_EQ(form->OptBox->AbsoluteRect(), (ui::RectF{79.625f, 90, 270, 430}));
}

TEST_F(Game, StartAndActivationHideTheFrame) {
    ClickOn(*form->imgLeft);
    PressStart();
    EXPECT_FALSE(form->OptBox->Visible());
    AdvanceMs(1000 + 5750);
    // Only the cued side's picture is visible after the answer, and a hidden one would take no
    // click.
    ClickOn(*(form->mySelect == 1 ? form->imgLeft : form->imgRight));
    EXPECT_TRUE(form->OptBox->Visible());
    form->Activate();
    EXPECT_FALSE(form->OptBox->Visible());
}

TEST_F(Game, HiddenPicturesAndLabelsTakeNoClicks) {
    PressStart();
    ClickAt({175, 250});  // where imgLeft stood
    EXPECT_FALSE(form->OptBox->Visible());
    ClickAt({173, 430});  // a label: the click reaches the board beneath
    EXPECT_FALSE(form->OptBox->Visible());
}

TEST(GameSides, BothSidesComeUpAboutHalfEach) {
    ui::VirtualClock clock;
    // The fixed seed makes the draws the same on every run, so the count below cannot vary by
    // chance.
    ui::TApplication app(clock, 12345);
    TprjBrizzam* form = nullptr;
    app.CreateForm(form);
    form->SetOuterWidth(1016);
    form->Activate();
    int left = 0;
    constexpr int rounds = 2000;
    for (int i = 0; i < rounds; ++i) {
        form->btnStartClick(form->btnStart);
        // Advances only as far as the cue, where the side is known. The next press cancels the
        // pending answer.
        clock.Advance(std::chrono::milliseconds(1000), app.GetScheduler());
        left += form->mySelect == 1;
    }
    // Binomial(2000, 0.5): the standard deviation is about 22; allow five of them.
    EXPECT_NEAR(left, rounds / 2, 110);
}

}  // namespace
