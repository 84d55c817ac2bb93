#include <gtest/gtest.h>

#include <vector>

#include "PlanFakes.h"
#include "ufPelorin.h"
#include "ui/Presentation.h"
#include "ui/Presenter.h"

namespace {

using ui::DeviceRect;
using ui::RectF;

class FakeSurface final : public ui::PaintSurface {
public:
    std::vector<ui::Frame> frames;
    void PostPresent() override {}
    void PaintFrame(const ui::Frame& frame) override { frames.push_back(frame); }
};

// The game's window behind a presenter, framed as a window is: a border of 8 DP each
// side, the user's drag and a fit already applied, so that the stage has something to
// put back.
class PresenterStageTest : public PlanFixture<TprjBrizzam> {
protected:
    PresenterStageTest() {
        form->Activate();
        presenter.SetFit(0.8F);
        presenter.ClientResized(720, 480);  // dragged to 900 x 600 DP
        presenter.FrameResized(736);
        presenter.Damage(Client());
        presenter.Present(style);
        surface.frames.clear();
    }
    [[nodiscard]] RectF Client() const { return {0, 0, form->ClientWidth(), form->ClientHeight()}; }
    // The frame repaints one box holding all of `box`, its corner no further out than
    // a text's reach past it (what the plan it replaces drew may lie beyond the board).
    static void ExpectAllOf(const ui::Frame& frame, const DeviceRect& box) {
        ASSERT_EQ(frame.Parts.size(), 1U);
        const DeviceRect& part = frame.Parts[0];
        EXPECT_TRUE(part.Left <= box.Left && part.Top <= box.Top && part.Right >= box.Right &&
                    part.Bottom >= box.Bottom)
            << part.Left << "," << part.Top << " " << part.Right << "," << part.Bottom;
        EXPECT_GE(part.Left, box.Left - 3);
        EXPECT_GE(part.Top, box.Top - 3);
    }

    FakeSurface surface;
    ui::Presenter presenter{*form, app.GetScheduler(), planner, surface, nullptr, true};
};

TEST_F(PresenterStageTest, TheWindowAsItWasBeforeTheStage) {
    EXPECT_FLOAT_EQ(presenter.BoardWidth(), 900);
    EXPECT_FLOAT_EQ(presenter.BoardHeight(), 600);
    EXPECT_EQ(form->Width(), 920);
    EXPECT_EQ(presenter.StageBox(), (DeviceRect{0, 0, 720, 480}));
}

// Each host's pixels: Qt's at a screen ratio of 1 and of 2 (its pixels per DP are 1),
// Windows' at 144 dpi (1.5 pixels per DP, its pixels the screen's).
TEST_F(PresenterStageTest, TheStageWhereThePlacementPutsItInTheHostsPixels) {
    struct Case {
        const char* what;
        float pixelsPerDp;
        int width, height;
        float devicePerPixel;
        float scale;
        DeviceRect box;
    };
    const Case cases[] = {
        {"Qt, 1920 x 1080", 1, 1920, 1080, 1, 1.5F, {210, 0, 1710, 1080}},
        {"Qt, 1280 x 720", 1, 1280, 720, 1, 1, {140, 0, 1140, 720}},
        {"Qt at ratio 2, 3840 x 2160", 1, 3840, 2160, 2, 1.5F, {210, 0, 1710, 1080}},
        {"Windows at 144 dpi, 3840 x 2160", 1.5F, 3840, 2160, 1, 3, {420, 0, 3420, 2160}},
        {"Qt, 1366 x 768", 1, 1366, 768, 1, 768.0F / 720, {149, 0, 1216, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.SetPixelsPerDp(c.pixelsPerDp);
        presenter.ShowStage(c.width, c.height, c.devicePerPixel);
        EXPECT_TRUE(presenter.OnStage());
        EXPECT_FLOAT_EQ(presenter.Scale(), c.scale);
        EXPECT_EQ(presenter.StageBox(), c.box);
        EXPECT_FLOAT_EQ(form->ClientWidth(), 1000) << "the design's client";
        EXPECT_FLOAT_EQ(form->ClientHeight(), 720);
        EXPECT_EQ(form->Width(), 1000) << "no frame: the outer width is the stage's";
        // Input lands where the stage is drawn: its corners, its middle, the surround.
        const auto x0 = static_cast<float>(c.box.Left);
        const auto y0 = static_cast<float>(c.box.Top);
        EXPECT_EQ(presenter.ToDp(x0, y0), (ui::PointF{0, 0}));
        const ui::PointF middle = presenter.ToDp(x0 + 500 * c.scale, y0 + 360 * c.scale);
        EXPECT_NEAR(middle.X, 500, 1e-3);
        EXPECT_NEAR(middle.Y, 360, 1e-3);
        EXPECT_LT(presenter.ToDp(x0 - 1, y0).X, 0) << "the surround is off the stage";
        EXPECT_GE(presenter.ToDp(static_cast<float>(c.box.Right), y0).X, 1000);
        // Repaints reach the stage's pixels, one of rim round them (and one more where
        // the scale's rounding puts the far edge a hair past a whole pixel).
        const DeviceRect reach = presenter.Reach({0, 0, 1000, 720});
        EXPECT_EQ(reach.Left, c.box.Left - 1);
        EXPECT_EQ(reach.Top, c.box.Top - 1);
        EXPECT_TRUE(reach.Right == c.box.Right + 1 || reach.Right == c.box.Right + 2);
        EXPECT_TRUE(reach.Bottom == c.box.Bottom + 1 || reach.Bottom == c.box.Bottom + 2);
        const RectF stage = presenter.ToDp(presenter.StageBox());
        EXPECT_EQ(stage.Left, 0);
        EXPECT_EQ(stage.Top, 0);
        EXPECT_NEAR(stage.Width, 1000, 0.5);
        EXPECT_NEAR(stage.Height, 720, 0.5);
        presenter.EndStage();
        presenter.SetPixelsPerDp(1);
    }
}

// The window system reports the screen-sized window and, on the way, a frame: neither
// changes the board, the outer width or the scale; nor does a new fit for the screen.
TEST_F(PresenterStageTest, OnStageTheWindowSystemsSizesChangeNothing) {
    presenter.ShowStage(1920, 1080);
    presenter.ClientResized(1920, 1080);
    presenter.FrameResized(1920);
    presenter.SetFit(0.5F);
    EXPECT_FLOAT_EQ(presenter.BoardWidth(), 1000);
    EXPECT_FLOAT_EQ(presenter.BoardHeight(), 720);
    EXPECT_FLOAT_EQ(form->ClientWidth(), 1000);
    EXPECT_EQ(form->Width(), 1000);
    EXPECT_FLOAT_EQ(presenter.Fit(), 1.5F);
    // Screens change while on stage: placed again, the window's board still kept.
    presenter.ShowStage(1280, 720);
    EXPECT_EQ(presenter.StageBox(), (DeviceRect{140, 0, 1140, 720}));
    presenter.EndStage();
    EXPECT_FLOAT_EQ(presenter.Fit(), 0.5F) << "the fit the screen asked for meanwhile";
    EXPECT_FLOAT_EQ(presenter.BoardWidth(), 900);
}

// Entering and leaving repaint the whole stage at its new scale, whatever the screen
// showed; leaving puts back the board, the fit and the origin, and the outer width once
// the host reports the frame again.
TEST_F(PresenterStageTest, EnteringAndLeavingRepaintAllAndLeavingPutsTheWindowBack) {
    presenter.ShowStage(1920, 1080);
    presenter.Present(style);
    ASSERT_EQ(surface.frames.size(), 1U);
    ExpectAllOf(surface.frames[0], {210, 0, 1710, 1080});

    presenter.EndStage();
    EXPECT_FALSE(presenter.OnStage());
    EXPECT_FLOAT_EQ(presenter.Fit(), 0.8F);
    EXPECT_FLOAT_EQ(presenter.BoardWidth(), 900);
    EXPECT_FLOAT_EQ(presenter.BoardHeight(), 600);
    EXPECT_FLOAT_EQ(form->ClientWidth(), 900);
    EXPECT_EQ(presenter.StageBox(), (DeviceRect{0, 0, 720, 480}));
    EXPECT_EQ(presenter.ToDp(80, 40), (ui::PointF{100, 50}));
    presenter.FrameResized(736);
    EXPECT_EQ(form->Width(), 920);
    presenter.Present(style);
    ASSERT_EQ(surface.frames.size(), 2U);
    ExpectAllOf(surface.frames[1], {0, 0, 720, 480});
    presenter.EndStage();
    EXPECT_FLOAT_EQ(presenter.BoardWidth(), 900) << "leaving twice is leaving once";
}

}  // namespace
