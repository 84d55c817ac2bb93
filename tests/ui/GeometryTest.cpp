#include "ui/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
