/*
 * Takes ui::ScreenPlan through rounds of Request and Changes. Requests gather areas into a batch,
 * and Changes ends the batch by comparing a new plan with the one on screen. Its answer splits
 * into areas to repaint and indices of primitives to draw over what is there. PaintedFromScene
 * reports a paint made outside that round, which decides whether drawing over is still allowed.
 */
#include "ui/ScreenPlan.h"

#include <gtest/gtest.h>

namespace {

using ui::FillRectangle;
using ui::PaintPlan;
using ui::RectF;

const RectF board{0, 0, 1000, 720};
constexpr float clearance = 2;

// The order matters to the tests: the background is primitive 0 and the marker is 1, the numbers
// that Overlays reports.
PaintPlan Scene(RectF clip, RectF marker) {
    return {clip, {FillRectangle{clip, ui::claWhite}, FillRectangle{marker, ui::claRed}}};
}

// The board with a second marker on top of it, as a label coming up would be.
PaintPlan WithTop(RectF clip, RectF marker, RectF top) {
    // The top marker is appended last and so becomes primitive 2.
    PaintPlan plan = Scene(clip, marker);
    plan.Primitives.emplace_back(FillRectangle{top, ui::claRed});
    return plan;
}

TEST(ScreenPlan, OneBatchPerHandlerAndOnlyWhatChangedAfterTheFirst) {
    ui::ScreenPlan screen;
    EXPECT_FALSE(screen.Pending());
    EXPECT_TRUE(screen.Request({10, 10, 5, 5})) << "the first request of a batch";
    EXPECT_FALSE(screen.Request(board)) << "the same batch";
    EXPECT_FALSE(screen.Request({}));
    EXPECT_TRUE(screen.Pending());
    // Nothing on screen to compare with yet: what was asked for.
    const auto first = screen.Changes(Scene(board, {10, 10, 5, 5}), clearance);
    EXPECT_EQ(first.Areas, (std::vector<RectF>{board}));
    EXPECT_TRUE(first.Overlays.empty());
    EXPECT_FALSE(screen.Pending());

    // True again, because Changes closed the previous batch.
    EXPECT_TRUE(screen.Request(board));
    const auto same = screen.Changes(Scene(board, {10, 10, 5, 5}), clearance);
    EXPECT_TRUE(same.Areas.empty() && same.Overlays.empty()) << "nothing changed";

    EXPECT_TRUE(screen.Request(board));
    // Moving from x 10 to x 500 uncovers background at the old place, which needs a repaint, while
    // the new place only needs primitive 1 on top.
    const auto moved = screen.Changes(Scene(board, {500, 10, 5, 5}), clearance);
    EXPECT_EQ(moved.Areas, (std::vector<RectF>{{10, 10, 5, 5}})) << "where it was";
    EXPECT_EQ(moved.Overlays, (std::vector<std::size_t>{1})) << "drawn over where it is";
}

TEST(ScreenPlan, ANewClientSizeRepaintsWhatWasAskedFor) {
    ui::ScreenPlan screen;
    EXPECT_TRUE(screen.Request(board));
    EXPECT_FALSE(screen.Changes(Scene(board, {10, 10, 5, 5}), clearance).Areas.empty());
    const RectF larger{0, 0, 1200, 800};
    // The strip to the right of the old board, from x 1000 to 1200 over the full new height.
    const RectF newPart{1000, 0, 200, 800};
    EXPECT_TRUE(screen.Request(newPart));
    // The second marker is new too, but lies outside the strip and is absent from the result: with
    // a changed clip, only the requested area comes back.
    const auto changes = screen.Changes(WithTop(larger, {10, 10, 5, 5}, {300, 300, 9, 9}), 2);
    EXPECT_EQ(changes.Areas, (std::vector<RectF>{newPart}));
    EXPECT_TRUE(changes.Overlays.empty()) << "nothing on screen to draw over";
}

TEST(ScreenPlan, NothingIsDrawnOverAPaintThatMayShowPendingChanges) {
    const RectF marker{10, 10, 5, 5};
    const RectF top{300, 300, 9, 9};
    for (const bool paintedWhilePending : {false, true}) {
        ui::ScreenPlan screen;
        screen.Request(board);
        (void)screen.Changes(Scene(board, marker), clearance);
        screen.PaintedFromScene();  // an expose with nothing pending: the shown plan
        screen.Request(board);
        // The only difference between the two runs: a paint while a request is pending may already
        // have shown the top marker.
        if (paintedWhilePending) screen.PaintedFromScene();
        const auto changes = screen.Changes(WithTop(board, marker, top), clearance);
        if (paintedWhilePending) {
            EXPECT_EQ(changes.Areas, (std::vector<RectF>{top}));
            EXPECT_TRUE(changes.Overlays.empty());
        } else {
            EXPECT_TRUE(changes.Areas.empty());
            EXPECT_EQ(changes.Overlays, (std::vector<std::size_t>{2}));
        }
        // Once repainted, the screen is known again.
        screen.Request(board);
        // Both runs agree here, since removing a primitive means repainting what lay beneath it.
        const auto gone = screen.Changes(Scene(board, marker), clearance);
        EXPECT_EQ(gone.Areas, (std::vector<RectF>{top})) << "taken away: repainted";
    }
}

}  // namespace
