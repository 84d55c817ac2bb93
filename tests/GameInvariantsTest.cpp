/*
 * Drives the form with a random mix of input and elapsed time and checks its visible state after
 * each step. The test wraps the answer timer's handler to record in a flag that an answer has
 * come, and CheckInvariants reads that flag along with the form's controls.
 */
#include <random>

#include "GameFixture.h"

namespace {

// Thousands of random presses, picture clicks, activations and time steps;
// after each one, what must always hold.
class GameInvariants : public GameFixture {
protected:
    GameInvariants() : GameFixture(2024) {}

    void CheckInvariants(int step) {
        SCOPED_TRACE(step);
        const double mid = form->MidLeft();
        EXPECT_LE(VisibleCues(), 1) << "at most one cue label";
        EXPECT_LE(form->txtLeft->Position().X, mid + 1e-3)
            << "the left label never right of the middle";
        EXPECT_GE(form->txtRight->Position().X, mid - 1e-3)
            << "the right label never left of the middle";
        // A label still at 48 on the left or 704 on the right is taken as not yet cued, so its
        // picture is not compared.
        if (form->btnStart->Tag() > 0) {
            // The picture of a side that has been cued stands under its label.
            if (form->txtLeft->Position().X != 48) {
                EXPECT_EQ(form->imgLeft->Position().X, form->txtLeft->Position().X);
            }
            if (form->txtRight->Position().X != 704) {
                EXPECT_EQ(form->imgRight->Position().X, form->txtRight->Position().X);
            }
        }
        if (form->txtTimeUp->Visible()) {
            EXPECT_TRUE(answered) << "Time Up only after an answer";
            const bool left = form->mySelect == 1;
            EXPECT_EQ(form->imgLeft->Visible(), left);
            EXPECT_EQ(form->imgRight->Visible(), !left);
        }
        int frames = 0;
        // Counts how often OptBox comes up in the paint walk, over a rectangle meant to take in
        // everything.
        form->ForEachToPaint({-10000, -10000, 20000, 20000}, [&](ui::TControl& c) {
            frames += &c == form->OptBox;
        });
        EXPECT_LE(frames, 1) << "at most one frame";
        const float angle = form->TimeLeftPie->EndAngle();
        // Both ends are allowed, a full turn of 360 degrees apart.
        EXPECT_TRUE(angle >= -90 && angle <= 270) << angle;
    }

    bool answered = false;
};

TEST_F(GameInvariants, HoldUnderRandomPlay) {
    std::mt19937 rng(4242);
    // This replaces the form's own handler, so it has to call timImageTimer itself or no answer
    // would be carried out.
    form->timImage->OnTimer = [this](ui::TComponent* sender) {
        answered = true;
        form->timImageTimer(sender);
    };
    for (int step = 0; step < 5000; ++step) {
        // Of nine equally likely values, three press Start and two (7 and 8) let time pass; the
        // other four actions get one each.
        switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
            case 0:
            case 1:
            case 2:
                PressStart();
                // From here until timImage fires again, a visible txtTimeUp fails the check.
                answered = false;
                break;
            case 3:
                ClickOn(*form->imgLeft);
                break;
            case 4:
                ClickOn(*form->imgRight);
                break;
            case 5:
                ClickOn(*form->imgLogo);
                break;
            case 6:
                form->Activate();
                break;
            default:
                AdvanceMs(std::uniform_int_distribution<int>(0, 3000)(rng));
                break;
        }
        CheckInvariants(step);
        // Stops at the first broken step, whose number the trace gives, instead of repeating the
        // failure for the rest.
        if (HasFailure()) return;
    }
}

}  // namespace
