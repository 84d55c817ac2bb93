#include "ui/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(FitRect, KeepsAspectRatioAndCentres) {
    struct Case {
        ui::RectF box;
        float w, h;
        ui::RectF expect;
    };
    const Case cases[] = {
        // The hand picture in its 250 x 300 box: full width, centred vertically.
        {{50, 100, 250, 300},
         285,
         269,
         {50, 100 + (300 - 250 * 269.f / 285) / 2, 250, 250 * 269.f / 285}},
        {{700, 100, 250, 300},
         231,
         218,
         {700, 100 + (300 - 250 * 218.f / 231) / 2, 250, 250 * 218.f / 231}},
        // The logo in its 71 x 80 box.
        {{2, 640, 71, 80}, 285, 269, {2, 640 + (80 - 71 * 269.f / 285) / 2, 71, 71 * 269.f / 285}},
        // A wide box: full height, centred horizontally; small pictures are enlarged.
        {{0, 0, 400, 100}, 20, 10, {100, 0, 200, 100}},
        {{0, 0, 100, 100}, 100, 100, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        const ui::RectF r = ui::FitRect(c.box, c.w, c.h);
        EXPECT_NEAR(r.Left, c.expect.Left, 1e-3);
        EXPECT_NEAR(r.Top, c.expect.Top, 1e-3);
        EXPECT_NEAR(r.Width, c.expect.Width, 1e-3);
        EXPECT_NEAR(r.Height, c.expect.Height, 1e-3);
    }
    EXPECT_NEAR(ui::FitRect({50, 100, 250, 300}, 285, 269).Height, 236, 0.5);
}

TEST(FitRect, EmptyPictureDrawsNothing) {
    EXPECT_TRUE(ui::FitRect({0, 0, 100, 100}, 0, 10).IsEmpty());
}

// Probes in the middle of each quadrant of a 100 x 100 pie.
enum Quadrant { TopRight, BottomRight, BottomLeft, TopLeft };
constexpr ui::PointF probe[] = {{75, 25}, {75, 75}, {25, 75}, {25, 25}};

TEST(Wedge, FillsTheQuadrantsItsAnglesCover) {
    struct Case {
        float start, end;
        bool filled[4];  // top-right, bottom-right, bottom-left, top-left
    };
    const Case cases[] = {
        {0, -90, {true, false, false, false}},  // the design's quarter
        {-90, 0, {true, false, false, false}},  // the same quarter, swept clockwise
        {0, 90, {false, true, false, false}},
        {-90, 90, {true, true, false, false}},  // half the countdown gone
        {-90, 180, {true, true, true, false}},
        {-90, 270, {true, true, true, true}},      // a full disc
        {-90, -90, {false, false, false, false}},  // equal angles: empty
        {-90, 630, {true, true, true, true}},      // more than a turn is still one disc
    };
    const ui::RectF box{0, 0, 100, 100};
    for (const Case& c : cases) {
        for (int q = TopRight; q <= TopLeft; ++q) {
            EXPECT_EQ(ui::WedgeContains(box, c.start, c.end, probe[q]), c.filled[q])
                << "angles " << c.start << ", " << c.end << ", quadrant " << q;
        }
    }
}

TEST(Wedge, NothingOutsideTheEllipse) {
    EXPECT_FALSE(ui::WedgeContains({0, 0, 100, 100}, -90, 270, {2, 2}));
    EXPECT_TRUE(ui::WedgeContains({0, 0, 100, 100}, -90, 270, {50, 2}));
}

TEST(WedgeOutline, CentreArcCentreOnTheEllipseAtEverySweep) {
    const ui::RectF oval{10, 20, 200, 100};  // an ellipse, not a circle
    const ui::PointF centre{110, 70};
    for (const float sweep :
         {1e-7f, 0.5f, 90.0f, -90.0f, 180.0f, 359.9f, 360.0f, -360.0f, 720.0f}) {
        SCOPED_TRACE(sweep);
        const auto points = ui::WedgeOutline(oval, -90, sweep);
        ASSERT_GE(points.size(), 4u);
        EXPECT_EQ(points.front(), centre);
        EXPECT_EQ(points.back(), centre);
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const float dx = (points[i].X - centre.X) / 100;
            const float dy = (points[i].Y - centre.Y) / 50;
            EXPECT_NEAR(dx * dx + dy * dy, 1, 1e-4) << "point " << i;
        }
        // From the start angle to the end in equal steps, whatever the number of steps.
        const auto angleOf = [&](std::size_t i) {
            return std::atan2((points[i].Y - centre.Y) / 50.0, (points[i].X - centre.X) / 100.0);
        };
        const double step = std::remainder(angleOf(2) - angleOf(1), 2 * std::numbers::pi);
        for (std::size_t i = 2; i + 1 < points.size(); ++i) {
            EXPECT_NEAR(std::remainder(angleOf(i) - angleOf(i - 1), 2 * std::numbers::pi), step,
                        1e-5)
                << "step to point " << i;
        }
        const double end =
            (-90.0 + std::fmod(static_cast<double>(sweep), 360.0)) * std::numbers::pi / 180.0;
        if (std::abs(sweep) < 360) {
            EXPECT_NEAR(std::remainder(angleOf(points.size() - 2) - end, 2 * std::numbers::pi), 0,
                        1e-6);
        }
        // Halfway along the arc and halfway out, the point lies in the wedge as the
        // hit test sees it.
        const ui::PointF middle = points[points.size() / 2];
        const ui::PointF inside{(centre.X + middle.X) / 2, (centre.Y + middle.Y) / 2};
        if (std::abs(sweep) >= 1) {
            EXPECT_TRUE(ui::WedgeContains(oval, -90, -90 + sweep, inside));
        }
    }
    EXPECT_TRUE(ui::WedgeOutline(oval, -90, 0).empty()) << "no sweep, no outline";
    EXPECT_TRUE(ui::WedgeOutline({0, 0, 0, 10}, -90, 90).empty()) << "no ellipse";
}

TEST(PieSweep, IsEndMinusStartWithinOneTurn) {
    EXPECT_FLOAT_EQ(ui::PieSweep(0, -90), -90);
    EXPECT_FLOAT_EQ(ui::PieSweep(-90, 270), 360);
    EXPECT_FLOAT_EQ(ui::PieSweep(-90, 1000), 360);
    EXPECT_FLOAT_EQ(ui::PieSweep(300, -300), -360);
}

TEST(CentredFramePosition, CentresTheFrameButKeepsTheTitleBarOnTheWorkArea) {
    struct Case {
        const char* what;
        ui::RectF work;
        float w, h;
        ui::PointF expect;
    };
    const Case cases[] = {
        {"fits", {0, 0, 1280, 1024}, 1016, 759, {132, 132.5f}},
        {"work area below a top panel", {0, 30, 1920, 1050}, 1016, 759, {452, 175.5f}},
        {"150 % on 1280 x 800: taller than the work area", {0, 0, 1280, 760}, 1524, 1118, {0, 0}},
        {"second monitor", {1920, 0, 1280, 1024}, 1016, 759, {2052, 132.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::CentredFramePosition(c.work, c.w, c.h), c.expect) << c.what;
    }
}

TEST(FramePositionOnWorkArea, MovesTheFrameOnlyAsFarAsItMustToStandOnTheWorkArea) {
    struct Case {
        const char* what;
        ui::RectF work;
        ui::RectF frame;
        ui::PointF expect;
    };
    const ui::RectF work{0, 30, 1920, 1010};  // below a top panel, above a bottom one
    const Case cases[] = {
        {"on the work area", work, {300, 200, 1000, 700}, {300, 200}},
        {"a panel came up under its bottom", work, {300, 400, 1000, 700}, {300, 340}},
        {"off the right edge", work, {1500, 200, 1000, 700}, {920, 200}},
        {"above the work area", work, {-20, 0, 1000, 700}, {0, 30}},
        {"taller than the work area", work, {300, 200, 1000, 1200}, {300, 30}},
        {"on a second monitor", {1920, 0, 1280, 1024}, {3000, 500, 1016, 759}, {2184, 265}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::FramePositionOnWorkArea(c.work, c.frame), c.expect) << c.what;
    }
}

// The design's client area, in DP.
constexpr float designWidth = 1000;
constexpr float designHeight = 720;

struct FitCase {
    const char* setting;
    float workWidth, workHeight;  // device pixels
    float scale;
    ui::FrameEdges frame;  // device pixels
    float factor;
    int clientWidth, clientHeight;  // device pixels
    int outerWidthDp;
};

// The window at the design size, fitted: its client in device pixels at the effective
// scale, and the outer width the game then reads.
void ExpectFitted(const FitCase& c) {
    SCOPED_TRACE(c.setting);
    const float f =
        ui::FitFactor(c.workWidth, c.workHeight, c.scale, c.frame, designWidth, designHeight);
    EXPECT_NEAR(f, c.factor, 1e-5);
    const float effective = c.scale * f;
    const int w = ui::DevicePixels(designWidth, effective);
    const int h = ui::DevicePixels(designHeight, effective);
    EXPECT_EQ(w, c.clientWidth);
    EXPECT_EQ(h, c.clientHeight);
    const int outer = w + static_cast<int>(c.frame.Left + c.frame.Right);
    EXPECT_EQ(ui::OuterWidthDp(outer, effective), c.outerWidthDp);
    if (f > ui::minFitFactor) {
        // Frame and client within the work area...
        EXPECT_LE(static_cast<float>(w) + c.frame.Left + c.frame.Right, c.workWidth);
        EXPECT_LE(static_cast<float>(h) + c.frame.Top + c.frame.Bottom, c.workHeight);
    }
    if (f < 1 && f > ui::minFitFactor) {
        // ...and not a pixel to spare in the direction that limits it.
        const float larger = c.scale * (f + 0.002F);
        const bool widthFits = static_cast<float>(ui::DevicePixels(designWidth, larger)) +
                                   c.frame.Left + c.frame.Right <=
                               c.workWidth;
        const bool heightFits = static_cast<float>(ui::DevicePixels(designHeight, larger)) +
                                    c.frame.Top + c.frame.Bottom <=
                                c.workHeight;
        EXPECT_FALSE(widthFits && heightFits) << "a larger factor would still fit";
    }
}

TEST(FitFactor, ShrinksTheSceneUntilTheWindowFitsTheWorkArea) {
    const ui::FrameEdges thin{1, 24, 1, 1};
    const FitCase cases[] = {
        // A full-HD laptop at 150 % with a 40-px panel at the bottom.
        {"1920x1080 at 150 %", 1920, 1040, 1.5F, thin, 1015.F / 1080, 1410, 1015, 1002},
        {"1280x720 projector at 100 %", 1280, 720, 1, thin, 695.F / 720, 965, 695, 1002},
        {"1366x768 at 125 % with a taskbar", 1366, 728, 1.25F, thin, 703.F / 900, 976, 703, 1002},
        // Room to spare: drawn at the monitor's scale as it is.
        {"3840x2160 at 200 %", 3840, 2120, 2, thin, 1, 2000, 1440, 1001},
        {"exactly fits", 1002, 745, 1, thin, 1, 1000, 720, 1002},
        // Too narrow rather than too low, with Windows 10's wide frame.
        {"narrow", 900, 2000, 1, {8, 31, 8, 8}, 884.F / 1000, 884, 636, 1018},
        // No room at all: the scene stops shrinking, the title bar stays reachable.
        {"no room", 200, 200, 1, thin, ui::minFitFactor, 250, 180, 1008},
    };
    for (const FitCase& c : cases) ExpectFitted(c);
}

// A window that moves to another monitor gets a new factor from that monitor's work
// area and scale, with the frame as the window system draws it there.
TEST(FitFactor, FollowsTheWindowToAnotherMonitor) {
    const FitCase path[] = {
        {"desktop monitor, 96 dpi", 2560, 1400, 1, {8, 31, 8, 8}, 1, 1000, 720, 1016},
        {"laptop, 144 dpi", 1920, 1040, 1.5F, {12, 46, 12, 12}, 982.F / 1080, 1364, 982, 1018},
        {"back on the desktop monitor", 2560, 1400, 1, {8, 31, 8, 8}, 1, 1000, 720, 1016},
    };
    for (const FitCase& c : path) ExpectFitted(c);
}

// A board the user has grown keeps its size in DP; only the scale changes.
TEST(FitFactor, AGrownBoardKeepsItsDpSize) {
    const float f = ui::FitFactor(1920, 1040, 1.5F, {12, 46, 12, 12}, designWidth, designHeight);
    EXPECT_EQ(ui::DevicePixels(1200, 1.5F * f), 1637);
    EXPECT_EQ(ui::OuterWidthDp(1637 + 24, 1.5F * f), 1218);
}

// The client's size in DP through the window's life: the host's own resizes for a new
// factor or a new monitor leave the board as it was, whatever the rounding to whole
// pixels; only the user's drag changes it, at the scale the scene then has.
TEST(BoardLength, OnlyTheUsersResizeChangesTheBoard) {
    struct Step {
        const char* what;
        float scale;  // device pixels per DP, the fit factor included
        int pixels;   // the client's width as the window system reports it
        float board;  // the board's width in DP afterwards
    };
    // The laptop's 1040 rows less a 58-row frame hold 982 of the 1080 the scene needs at
    // 150 %; the projector's 720 less 39 hold 681 of 720.
    constexpr float laptop = 1.5F * 982 / 1080;  // 1.36389
    constexpr float projector = 681.F / 720;     // 0.94583
    const Step path[] = {
        {"as designed at 100 %", 1, 1000, 1000},
        {"shrunk to fit the laptop at 150 %: 1363.9 rounded", laptop, 1364, 1000},
        // 1464 / 1.36389
        {"the user drags it 100 pixels wider", laptop, 1464, 1073.401F},
        // 1073.401 x 0.94583 = 1015.26, rounded
        {"onto the projector: shrunk further", projector, 1015, 1073.401F},
        {"back at 100 % with room to spare", 1, 1073, 1073.401F},
        {"the user drags it back to 1000 pixels", 1, 1000, 1000},
    };
    float board = 1000;
    for (const Step& step : path) {
        board = ui::BoardLength(board, step.pixels, step.scale);
        EXPECT_NEAR(board, step.board, 0.001) << step.what;
    }
    // A pixel off what the board comes to is a pixel the user dragged: 1365 / 1.36389,
    // and 1016 / 0.94583.
    EXPECT_NEAR(ui::BoardLength(1000, 1365, laptop), 1000.815F, 0.001);
    EXPECT_NEAR(ui::BoardLength(1073.401F, 1016, projector), 1074.185F, 0.001);
}

}  // namespace
