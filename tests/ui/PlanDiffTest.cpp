/*
 * Compares paint plans from before and after a change, to check which boxes of a window are
 * repainted and which primitives can be drawn alone over what is already shown. PlanAll turns the
 * current scene into a plan, ChangedAreas gives the boxes that differ, and ChangesOverScreen
 * splits the same difference into overlays and areas. The tests go from a small hand-built scene
 * through bare lists of primitives to the game's own form run on the clock. With PlanAll, the
 * earlier plan has to be taken before the scene is touched, since it is the record of the old
 * state.
 */
#include "ui/PlanDiff.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "BrizzamImages.h"
#include "PlanFakes.h"
#include "ufPelorin.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Shapes.h"

namespace {

using ui::PaintPlan;
using ui::RectF;

// Finds the one primitive of type T in a plan. None or several fail the test without stopping it,
// and with several the last is returned. The result refers into the plan, so it must not outlive
// it.
template <class T>
const T& Only(const PaintPlan& plan) {
    const T* found = nullptr;
    for (const ui::Primitive& p : plan.Primitives) {
        if (const T* item = std::get_if<T>(&p)) {
            EXPECT_EQ(found, nullptr) << "more than one";
            found = item;
        }
    }
    EXPECT_NE(found, nullptr);
    // Static, so that the reference returned for a plan without a T stays valid after the call.
    static const T none{};
    return found ? *found : none;
}

// Edges may touch: a box covers itself.
bool Covers(const RectF& outer, const RectF& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right() >= inner.Right() &&
           outer.Bottom() >= inner.Bottom();
}

// Overlapping boxes count twice, so the sum is never less than the surface they cover together,
// and an upper limit on it holds for that surface too.
double Area(const std::vector<RectF>& boxes) {
    double sum = 0;
    for (const RectF& r : boxes) sum += double{r.Width} * double{r.Height};
    return sum;
}

// Orders by left edge, then by top, so that lists of areas compare whatever order they were found
// in.
std::vector<RectF> Sorted(std::vector<RectF> boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const RectF& a, const RectF& b) {
        return std::pair(a.Left, a.Top) < std::pair(b.Left, b.Top);
    });
    return boxes;
}

// A board of the game's size, framed, with a label, a picture and the pie on it.
class Diff : public PlanFixture<ui::TForm> {
protected:
    // One label of one line, one image and one pie, so that Only can find each one's primitive by
    // its type alone.
    Diff() {
        form->SetClientSize(1000, 720);
        board = form->Add<ui::TRectangle>("board");
        board->SetBounds({0, 0, 1000, 720});
        board->SetStroke({ui::claBlack, 1});
        label = board->Add<ui::TLabel>("label");
        label->SetBounds({100, 300, 200, 40});
        label->SetText("舉左手");
        label->SetFont({"AR PL UKai TW", 32});
        image = board->Add<ui::TImage>("image");
        image->SetBounds({50, 400, 250, 250});
        image->SetBitmap(&images::LeftHandUp);
        pie = board->Add<ui::TPie>("pie");
        pie->SetBounds({800, 550, 125, 125});
        pie->SetStroke({ui::claSkyblue, 1});
        pie->SetStartAngle(-90);
        pie->SetEndAngle(-80);
    }
    ui::TRectangle* board = nullptr;
    ui::TLabel* label = nullptr;
    ui::TImage* image = nullptr;
    ui::TPie* pie = nullptr;
};

// The outline must have at least one point, as the first is read unchecked. Each point joins as a
// tiny box rather than one of no size, so the result may reach 0.001 past the outline.
RectF Around(const std::vector<ui::PointF>& points) {
    RectF box{points.front().X, points.front().Y, 0, 0};
    for (const ui::PointF& p : points) box = box.United({p.X, p.Y, 0.001f, 0.001f});
    return box;
}

// Each case is planned, changed, planned again and undone. The plan after the undo must equal the
// first, or the next case would start from a different scene.
TEST_F(Diff, OnlyWhatChangedIsRepainted) {
    using Boxes = std::function<std::vector<RectF>(const PaintPlan&, const PaintPlan&)>;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
        // The boxes, before and after, of what changed: each must lie in an area.
        Boxes changed;
    };
    const auto text = [](const PaintPlan& p) { return Only<ui::TextLine>(p).Box; };
    const auto wedge = [](const PaintPlan& p) { return Around(Only<ui::WedgeShape>(p).Outline); };
    // The hiding case asks this of the earlier plan alone, because Only would fail on a plan
    // without a picture.
    const auto picture = [](const PaintPlan& p) { return Only<ui::PictureDraw>(p).Box; };
    const Case cases[] = {
        {"the label moves", [this] { label->SetPositionX(400); },
         [this] { label->SetPositionX(100); },
         [&](const PaintPlan& a, const PaintPlan& b) {
             // Both places count: the old one has to be cleared and the new one drawn.
             return std::vector<RectF>{text(a), text(b)};
         }},
        {"the pie's sweep grows", [this] { pie->SetEndAngle(0); },
         [this] { pie->SetEndAngle(-80); },
         [&](const PaintPlan& a, const PaintPlan& b) {
             return std::vector<RectF>{wedge(a), wedge(b)};
         }},
        {"the picture hides", [this] { image->SetVisible(false); },
         [this] { image->SetVisible(true); },
         [&](const PaintPlan& a, const PaintPlan&) { return std::vector<RectF>{picture(a)}; }},
    };
    for (const Case& c : cases) {
        const PaintPlan before = PlanAll();
        c.change();
        const PaintPlan after = PlanAll();
        c.undo();
        EXPECT_EQ(PlanAll(), before) << c.what << ": undone";
        const std::vector<RectF> areas = ui::ChangedAreas(before, after);
        ASSERT_FALSE(areas.empty()) << c.what;
        for (const RectF& box : c.changed(before, after)) {
            // A single area has to hold the whole box; two that cover it only between them do not
            // pass.
            bool covered = false;
            for (const RectF& area : areas) covered = covered || Covers(area, box);
            EXPECT_TRUE(covered) << c.what;
        }
        // The board did not change: nothing near its size is sent again.
        EXPECT_LT(Area(areas), 0.1 * 1000 * 720) << c.what;
    }
}

// Neither box moves or changes colour here, just the drawing order. Back spans 400 to 500 across
// and front starts at 450; down, 200 and 150 bound it the same way, which leaves the 50 x 50
// overlap at 450, 150.
TEST_F(Diff, ControlMovedBehindAnotherIsRepaintedWhereTheyOverlap) {
    auto* back = board->Add<ui::TRectangle>("back");
    back->SetBounds({400, 100, 100, 100});
    back->SetFill(ui::claYellow);
    auto* front = board->Add<ui::TRectangle>("front");
    front->SetBounds({450, 150, 100, 100});
    front->SetFill(ui::claRed);
    const PaintPlan before = PlanAll();
    front->SendToBack();
    const auto areas = ui::ChangedAreas(before, PlanAll());
    bool covered = false;
    for (const RectF& area : areas) covered = covered || Covers(area, {450, 150, 50, 50});
    EXPECT_TRUE(covered) << "the overlap changes colour";
}

TEST_F(Diff, TheSameSceneRepaintsNothing) {
    const PaintPlan before = PlanAll();
    // A repaint of the board without a change, as the cue asks for.
    board->Repaint();
    // The text is the one the label already has, so the plans are equal although setters and
    // Repaint have run.
    label->SetText("舉左手");
    EXPECT_TRUE(ui::ChangedAreas(before, PlanAll()).empty());
}

// A step of 10 is less than the width of the line, so the old and new boxes overlap and must come
// back as one area holding both.
TEST_F(Diff, ALabelThatStepsNextToItselfIsOneArea) {
    const PaintPlan before = PlanAll();
    label->SetPositionX(110);
    const auto areas = ui::ChangedAreas(before, PlanAll());
    ASSERT_EQ(areas.size(), 1u) << "the two boxes meet: merged";
    const RectF line = Only<ui::TextLine>(before).Box;
    EXPECT_TRUE(Covers(areas[0], line));
    EXPECT_TRUE(Covers(areas[0], {line.Left + 10, line.Top, line.Width, line.Height}));
}

// What may be drawn alone over the screen's pixels, and what must be repainted whole.
TEST(ChangesOverScreen, OnlyNewPrimitivesWithNothingOverOrNearThemAreOverlays) {
    // A gap smaller than this counts as near: old ends at 60 and near starts at 61, so they are 1
    // apart, while far is hundreds away.
    constexpr float clearance = 2;
    const RectF board{0, 0, 1000, 720};
    const auto box = [](RectF r) { return ui::Primitive{ui::FillRectangle{r, ui::claRed}}; };
    const ui::Primitive ground{ui::FillRectangle{board, ui::claWhite}};
    const RectF old{10, 10, 50, 50};
    const RectF far{500, 500, 50, 50};
    const RectF near{61, 10, 50, 50};  // one DP right of `old`
    // Starts 1 past near, which ends at 111, but 52 past old. Taking old away can therefore affect
    // it only by way of near.
    const RectF nearNear{112, 10, 50, 50};
    struct Case {
        const char* what;
        std::vector<ui::Primitive> shown;
        std::vector<ui::Primitive> next;
        // Indices into next, where the ground is 0: {2} is the third primitive of the new plan.
        std::vector<std::size_t> overlays;
        // Written in the order Sorted gives, by left edge and then top, as the result is sorted
        // before it is compared.
        std::vector<RectF> areas;
    };
    const Case cases[] = {
        {"new, on top, away from the rest",
         {ground, box(old)},
         {ground, box(old), box(far)},
         {2},
         {}},
        {"new, before one that stays but away from it",
         {ground, box(old)},
         {ground, box(far), box(old)},
         {1},
         {}},
        {"new, with a later primitive over it",
         {ground, box(old)},
         {ground, box({20, 20, 10, 10}), box(old)},
         {},
         {{20, 20, 10, 10}}},
        {"new, just short of a later one",
         {ground, box(old)},
         {ground, box(near), box(old)},
         {},
         {near}},
        {"new, far from one taken away", {ground, box(old)}, {ground, box(far)}, {1}, {old}},
        {"new, beside one taken away", {ground, box(old)}, {ground, box(near)}, {}, {old, near}},
        {"new, beside one repainted because it is beside one taken away",
         {ground, box(old)},
         {ground, box(near), box(nearNear)},
         {},
         {old, near, nearNear}},
        {"the same", {ground, box(old)}, {ground, box(old)}, {}, {}},
    };
    for (const Case& c : cases) {
        const ui::ScreenChanges changes =
            ui::ChangesOverScreen({board, c.shown}, {board, c.next}, clearance);
        // Overlays are compared unsorted, so their order is checked as well; that of the areas is
        // not.
        EXPECT_EQ(changes.Overlays, c.overlays) << c.what;
        EXPECT_EQ(Sorted(changes.Areas), c.areas) << c.what;
        // What a host without overlays repaints: the same boxes as before there were any.
        EXPECT_EQ(Sorted(changes.AllAreas(c.next)),
                  Sorted(ui::ChangedAreas({board, c.shown}, {board, c.next})))
            << c.what;
    }
}

// The game's cue: the whole board is asked for, the label and the pie are what change.
using GameDiff = PlanFixture<TprjBrizzam>;

// The two plans lie either side of the one millisecond in which the cue appears, 999 and 1000 ms
// after the press, so their difference holds that step alone.
TEST_F(GameDiff, TheCueRepaintsItsLabelAndThePieOnly) {
    form->Activate();
    for (int round = 1; round <= 3; ++round) {
        form->btnStartClick(form->btnStart);
        clock.Advance(std::chrono::milliseconds(999), app.GetScheduler());
        const PaintPlan before = PlanAll();
        clock.Advance(std::chrono::milliseconds(1), app.GetScheduler());
        const PaintPlan after = PlanAll();
        // Falls back to the right label when the left is hidden, so the assertion below fails just
        // when neither shows.
        const ui::TLabel* cue = form->txtLeft->Visible() ? form->txtLeft : form->txtRight;
        ASSERT_TRUE(cue->Visible()) << "round " << round;
        const std::vector<RectF> areas = ui::ChangedAreas(before, after);
        ASSERT_FALSE(areas.empty()) << "round " << round;
        // A quarter of the font size is allowed around the label, 8 for a font of 32; the pie gets
        // no such margin.
        const RectF label = cue->AbsoluteRect().Inflated(cue->Font().Size / 4);
        const RectF pie = form->TimeLeftPie->AbsoluteRect();
        for (const RectF& area : areas) {
            // Each area must fit inside one of the two. A box the size of the board, or one
            // joining label and pie, fails.
            EXPECT_TRUE(Covers(label, area) || Covers(pie, area)) << "round " << round;
        }
        // Areas in the pie alone would satisfy the loop above, so the label is looked for
        // separately.
        bool labelShown = false;
        for (const RectF& area : areas) {
            labelShown = labelShown || area.Intersects(cue->AbsoluteRect());
        }
        EXPECT_TRUE(labelShown) << "round " << round;
        // The rest of the round, so that the next press starts afresh.
        clock.Advance(std::chrono::milliseconds(6000), app.GetScheduler());
    }
}

// What a child waits for is drawn alone over the board: the cue's label, and the
// answer's picture.
TEST_F(GameDiff, TheCueAndTheAnswerAreDrawnOverWhatTheScreenShows) {
    form->Activate();
    constexpr float clearance = 2;
    // Overlays are indices, so they mean something only with the plan that was passed as the later
    // one.
    const auto overlaid = [](const PaintPlan& next, const ui::ScreenChanges& changes,
                             const auto& is) {
        return std::any_of(changes.Overlays.begin(), changes.Overlays.end(),
                           [&](std::size_t i) { return is(next.Primitives[i]); });
    };
    for (int round = 1; round <= 3; ++round) {
        form->btnStartClick(form->btnStart);
        PaintPlan before = PlanAll();
        bool cueSeen = false;
        bool answerSeen = false;
        // Millisecond by millisecond, as the host would see each handler's changes.
        for (int ms = 0; ms < 7000 && !answerSeen; ++ms) {
            clock.Advance(std::chrono::milliseconds(1), app.GetScheduler());
            PaintPlan after = PlanAll();
            const ui::ScreenChanges changes = ui::ChangesOverScreen(before, after, clearance);
            const ui::TLabel* cue = form->txtLeft->Visible() ? form->txtLeft : form->txtRight;
            // Tested just in the step where the cue first shows: in later steps it is already on
            // the screen and is no longer new.
            if (!cueSeen && cue->Visible()) {
                cueSeen = true;
                EXPECT_TRUE(overlaid(after, changes,
                                     [&](const ui::Primitive& p) {
                                         const auto* line = std::get_if<ui::TextLine>(&p);
                                         return line && line->Text == cue->Text();
                                     }))
                    << "round " << round;
            }
            // The time-up text marks the step of the answer, and a picture must be among the
            // overlays of that same step.
            if (form->txtTimeUp->Visible()) {
                answerSeen = true;
                EXPECT_TRUE(overlaid(after, changes,
                                     [](const ui::Primitive& p) {
                                         return std::holds_alternative<ui::PictureDraw>(p);
                                     }))
                    << "round " << round;
            }
            // The plan just compared becomes the next baseline, so each difference spans a single
            // millisecond.
            before = std::move(after);
        }
        // If the 7000 steps run out first, the checks inside the loop may never have run; this
        // catches that.
        EXPECT_TRUE(cueSeen && answerSeen) << "round " << round;
    }
}

}  // namespace
