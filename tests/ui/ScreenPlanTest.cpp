#include "ui/ScreenPlan.h"

#include <gtest/gtest.h>

namespace {

using ui::FillRectangle;
using ui::PaintPlan;
using ui::RectF;

const RectF board{0, 0, 1000, 720};

PaintPlan Scene(RectF clip, RectF marker) {
    return {clip, {FillRectangle{clip, ui::claWhite}, FillRectangle{marker, ui::claRed}}};
}

TEST(ScreenPlan, OneBatchPerHandlerAndOnlyWhatChangedAfterTheFirst) {
    ui::ScreenPlan screen;
    EXPECT_FALSE(screen.Pending());
    EXPECT_TRUE(screen.Request({10, 10, 5, 5})) << "the first request of a batch";
    EXPECT_FALSE(screen.Request(board)) << "the same batch";
    EXPECT_FALSE(screen.Request({}));
    EXPECT_TRUE(screen.Pending());
    // Nothing on screen to compare with yet: what was asked for.
    EXPECT_EQ(screen.Changes(Scene(board, {10, 10, 5, 5})), (std::vector<RectF>{board}));
    EXPECT_FALSE(screen.Pending());

    EXPECT_TRUE(screen.Request(board));
    EXPECT_TRUE(screen.Changes(Scene(board, {10, 10, 5, 5})).empty()) << "nothing changed";

    EXPECT_TRUE(screen.Request(board));
    const auto moved = screen.Changes(Scene(board, {500, 10, 5, 5}));
    ASSERT_EQ(moved.size(), 2u) << "where it was and where it is";
    EXPECT_LT(moved[0].Width * moved[0].Height + moved[1].Width * moved[1].Height, 200);
}

TEST(ScreenPlan, ANewClientSizeRepaintsWhatWasAskedFor) {
    ui::ScreenPlan screen;
    EXPECT_TRUE(screen.Request(board));
    EXPECT_FALSE(screen.Changes(Scene(board, {10, 10, 5, 5})).empty());
    const RectF larger{0, 0, 1200, 800};
    const RectF newPart{1000, 0, 200, 800};
    EXPECT_TRUE(screen.Request(newPart));
    EXPECT_EQ(screen.Changes(Scene(larger, {10, 10, 5, 5})), (std::vector<RectF>{newPart}));
}

}  // namespace
