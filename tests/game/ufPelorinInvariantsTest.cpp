#include <optional>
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
        if (frame) {
            EXPECT_TRUE(form->OptBox->Visible()) << "the frame of the last picture clicked";
            EXPECT_EQ(form->OptBox->AbsoluteRect(), *frame);
            EXPECT_EQ(form->BackGround->Children().front().get(), form->OptBox)
                << "painted first, behind the pictures";
        } else {
            EXPECT_FALSE(form->OptBox->Visible()) << "no frame since the last press or activation";
        }
        const float angle = form->TimeLeftPie->EndAngle();
        EXPECT_TRUE(angle >= -90 && angle <= 270) << angle;
    }

    // Where the frame must stand: around the last picture a click reached, as that
    // picture stood then; none after a press of Start or an activation.
    std::optional<ui::RectF> frame;

    // The picture a click at `p` reaches, if any. In this scene nothing that takes
    // clicks lies over a shown picture, and of the pictures the logo is painted last,
    // then the right hand over the left.
    [[nodiscard]] const ui::TImage* PictureAt(ui::PointF p) const {
        for (const ui::TImage* picture : {form->imgLogo, form->imgRight, form->imgLeft}) {
            if (picture->IsShown() && picture->AbsoluteRect().Contains(p)) return picture;
        }
        return nullptr;
    }

    // Clicks the middle of `target`'s box, shown or not, and notes the frame the click
    // must leave.
    void ClickPicture(const ui::TImage& target) {
        const ui::PointF at = CentreOf(target);
        if (const ui::TImage* reached = PictureAt(at)) {
            const ui::PointF p = reached->Position();
            frame = ui::RectF{p.X - 10, p.Y - 10, 270, p.Y + 330};
            movedPicturesFramed += reached != form->imgLogo && p.X != 50 && p.X != 700;
        } else {
            clicksOnHiddenPictures += 1;
        }
        ClickAt(at);
    }

    bool answered = false;
    // How much of the frame's rule the play has met.
    int movedPicturesFramed = 0;
    int clicksOnHiddenPictures = 0;
};

TEST_F(GameInvariants, HoldUnderRandomPlay) {
    std::mt19937 rng(4242);
    form->timImage->OnTimer = [this](ui::TComponent* sender) {
        answered = true;
        form->timImageTimer(sender);
    };
    for (int step = 0; step < 5000; ++step) {
        switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
            case 0:
            case 1:
            case 2:
                PressStart();
                answered = false;
                frame.reset();
                break;
            case 3:
                ClickPicture(*form->imgLeft);
                break;
            case 4:
                ClickPicture(*form->imgRight);
                break;
            case 5:
                ClickPicture(*form->imgLogo);
                break;
            case 6:
                form->Activate();
                frame.reset();
                break;
            default:
                AdvanceMs(std::uniform_int_distribution<int>(0, 3000)(rng));
                break;
        }
        CheckInvariants(step);
        if (HasFailure()) return;
    }
    EXPECT_GE(movedPicturesFramed, 20) << "answers framed where their cues left them";
    EXPECT_GE(clicksOnHiddenPictures, 100);
}

}  // namespace
