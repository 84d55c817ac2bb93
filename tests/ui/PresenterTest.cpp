/*
 * Drives a presenter with a scripted clock and looks at the frames it hands to its window and the
 * reports it gives its observer. The fixture paints the whole window once and empties both logs,
 * so that a test sees what its own actions cause. A change to the form then leads to a posted
 * request, `Present` compares plans and passes a frame to the surface, and the begin and end of
 * the paint produce a report. Tests must call these steps themselves, in that order, since the
 * fake surface neither presents nor paints on its own.
 */
#include "ui/Presenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "PlanFakes.h"
#include "ufPelorin.h"

namespace {

using namespace std::chrono_literals;
using ui::DeviceRect;
using ui::RectF;

// A host's window that paints nothing: it keeps what the presenter asked of it.
class FakeSurface final : public ui::PaintSurface {
public:
    int posts = 0;
    // Copies in order of painting, so a test can index them; a test that counts from one clears
    // them first.
    std::vector<ui::Frame> frames;
    void PostPresent() override { ++posts; }
    void PaintFrame(const ui::Frame& frame) override { frames.push_back(frame); }
};

class Recorder final : public ui::PaintObserver {
public:
    std::vector<ui::PaintReport> reports;
    void Painted(const ui::PaintReport& report) override { reports.push_back(report); }
};

// The game's window on the fake face and style, behind a presenter at 1.5 pixels per DP.
class PresenterTest : public PlanFixture<TprjBrizzam> {
protected:
    // Finishes one full paint, begin and end included, as a host would. Without it the first frame
    // of a test would be the whole window, and the checks on small parts would fail.
    PresenterTest() {
        presenter.SetPixelsPerDp(1.5F);
        form->Activate();
        presenter.Damage(Client());
        Present();
        presenter.PaintEnded(presenter.PaintBegins(), surface.frames.at(0).Parts);
        surface.frames.clear();
        recorder.reports.clear();
    }

    [[nodiscard]] RectF Client() const { return {0, 0, form->ClientWidth(), form->ClientHeight()}; }
    void Present() { presenter.Present(style); }
    void AdvanceMs(double ms) {
        // Passing the scheduler along lets timed work that falls due run as the clock moves. The
        // cast turns fractional milliseconds into whole nanoseconds.
        clock.Advance(
            std::chrono::duration_cast<ui::Nanos>(std::chrono::duration<double, std::milli>(ms)),
            app.GetScheduler());
    }
    [[nodiscard]] const ui::TLabel* Cue() const {
        // Answers `txtRight` even when neither label shows, so a caller must first make sure that
        // one cue is up.
        return form->txtLeft->Visible() ? form->txtLeft : form->txtRight;
    }
    // Where a label's text may reach: glyphs stand out of its box by a part of their size.
    [[nodiscard]] DeviceRect TextReach(const ui::TLabel& label) const {
        // For a 48 DP font this widens the area by 12 DP a side, which is 18 pixels at 1.5 pixels
        // per DP.
        return presenter.Reach(label.PaintArea().Inflated(label.Font().Size / 4));
    }
    // Every part of the frame lies in one of the boxes, and each box in `met` is met.
    static void ExpectPartsWithin(const ui::Frame& frame, const std::vector<DeviceRect>& boxes,
                                  const std::vector<DeviceRect>& met) {
        // Parts and overlay boxes are pooled, because a label that comes up alone may arrive as an
        // overlay instead of a part.
        std::vector<DeviceRect> all = frame.Parts;
        for (const ui::Frame::Overlay& overlay : frame.Overlays) all.push_back(overlay.Box);
        ASSERT_FALSE(all.empty());
        for (const DeviceRect& part : all) {
            // A part must fit whole into a single box: one that spans two boxes, or the gap
            // between them, fails.
            bool inside = false;
            for (const DeviceRect& box : boxes) {
                inside = inside || (part.Left >= box.Left && part.Top >= box.Top &&
                                    part.Right <= box.Right && part.Bottom <= box.Bottom);
            }
            EXPECT_TRUE(inside) << "a part at " << part.Left << "," << part.Top << " "
                                << part.Width() << "x" << part.Height() << " outside every box";
        }
        for (const DeviceRect& box : met) {
            bool reached = false;
            for (const DeviceRect& part : all) reached = reached || part.Intersects(box);
            EXPECT_TRUE(reached) << "nothing painted in a box at " << box.Left << "," << box.Top;
        }
    }

    FakeSurface surface;
    Recorder recorder;
    // Declared last because it is built from the surface and the recorder above; `form` was set by
    // the base fixture's constructor.
    ui::Presenter presenter{*form, app.GetScheduler(), planner, surface, &recorder, true};
};

TEST_F(PresenterTest, ACueRepaintsItsLabelAndThePieOnly) {
    form->btnStart->OnClick(form->btnStart);
    Present();
    // Drops the frame of the start itself, so that index 0 below is the cue's.
    surface.frames.clear();
    AdvanceMs(1000);
    ASSERT_TRUE(form->txtLeft->Visible() != form->txtRight->Visible()) << "one cue is up";
    const DeviceRect pie = presenter.Reach(form->TimeLeftPie->PaintArea());
    Present();
    ASSERT_EQ(surface.frames.size(), 1U);
    // The pie's box is allowed but not required here: its first step may be absent from the cue's
    // frame.
    ExpectPartsWithin(surface.frames[0], {TextReach(*Cue()), pie}, {TextReach(*Cue())});
    // The pie's first step comes a frame later, in a frame of its own.
    AdvanceMs(20);
    Present();
    ASSERT_EQ(surface.frames.size(), 2U);
    ExpectPartsWithin(surface.frames[1], {pie}, {pie});
}

TEST_F(PresenterTest, APieFrameRepaintsThePieOnly) {
    form->btnStart->OnClick(form->btnStart);
    AdvanceMs(1000);
    Present();
    surface.frames.clear();
    AdvanceMs(500);
    Present();
    ASSERT_EQ(surface.frames.size(), 1U);
    const DeviceRect pie = presenter.Reach(form->TimeLeftPie->PaintArea());
    ExpectPartsWithin(surface.frames[0], {pie}, {pie});
}

TEST_F(PresenterTest, NothingChangedPaintsNothingButDamageRepaints) {
    // A baseline, since the fixture's own first paint may already have posted.
    const int posts = surface.posts;
    form->Invalidate(Client());
    form->Invalidate({10, 10, 5, 5});
    EXPECT_EQ(surface.posts, posts + 1) << "one call per batch";
    // The request is used up here although the plan came out the same, which is why the second
    // call finds nothing pending.
    Present();
    EXPECT_TRUE(surface.frames.empty());
    Present();
    EXPECT_TRUE(surface.frames.empty()) << "nothing pending";

    // Damage means lost pixels, so the box is painted even though the plan has not changed. 10 to
    // 15 DP is 15 to 22.5 pixels, rounded out to 15 to 23, and the rim makes it 14 to 24.
    presenter.Damage({10, 10, 5, 5});
    Present();
    ASSERT_EQ(surface.frames.size(), 1U);
    EXPECT_EQ(surface.frames[0].Parts, (std::vector<DeviceRect>{{14, 14, 24, 24}}))
        << "the damaged box at 1.5 pixels per DP, rounded out with a rim of one";
}

TEST_F(PresenterTest, TheReportCarriesTheFirstRequestOfWhatItPaints) {
    recorder.reports.clear();
    AdvanceMs(100);
    // The click comes 3 ms before the second request. The report must keep the earlier time: 3 + 2
    // ms to the start of the paint, and 1 ms more to its end.
    const ui::Nanos first = clock.Now();
    form->btnStart->OnClick(form->btnStart);
    AdvanceMs(3);
    form->Invalidate(Client());
    Present();
    ASSERT_EQ(surface.frames.size(), 1U);
    AdvanceMs(2);
    const ui::Nanos start = presenter.PaintBegins();
    AdvanceMs(1);
    presenter.PaintEnded(start, surface.frames[0].Parts);
    ASSERT_EQ(recorder.reports.size(), 1U);
    const ui::PaintReport& report = recorder.reports[0];
    ASSERT_TRUE(report.firstChange);
    EXPECT_EQ(*report.firstChange, first);
    EXPECT_EQ(report.start, first + 5ms);
    EXPECT_EQ(report.end, first + 6ms);
    EXPECT_GT(report.area, 0);

    // A paint the window system asked for answers no request.
    presenter.PaintEnded(presenter.PaintBegins(), {{0, 0, 15, 15}});
    // 15 pixels at 1.5 per DP are 10 DP, hence an area of 100. The first report took the pending
    // request with it, so this one has none.
    ASSERT_EQ(recorder.reports.size(), 2U);
    EXPECT_FALSE(recorder.reports[1].firstChange);
    EXPECT_FLOAT_EQ(static_cast<float>(recorder.reports[1].area), 100) << "in DP";
    EXPECT_EQ(recorder.reports[1].bounds, (RectF{0, 0, 10, 10}));
}

TEST_F(PresenterTest, OverlaysOnlyWhereTheHostCanDrawThem) {
    form->btnStart->OnClick(form->btnStart);
    Present();
    AdvanceMs(1000);
    Present();
    ASSERT_EQ(surface.frames.size(), 2U);
    EXPECT_FALSE(surface.frames[1].Overlays.empty()) << "the cue's label comes up alone";

    FakeSurface plain;
    // Same form and planner, but the last argument is false: the cue's label has to arrive among
    // the frame's parts instead.
    ui::Presenter noOverlays{*form, app.GetScheduler(), planner, plain, nullptr, false};
    noOverlays.Damage(Client());
    noOverlays.Present(style);
    form->btnStart->OnClick(form->btnStart);
    noOverlays.Present(style);
    AdvanceMs(1000);
    noOverlays.Present(style);
    // One frame for the damage, one for the click and one for the cue a second later, so index 2
    // is the cue's.
    ASSERT_EQ(plain.frames.size(), 3U);
    EXPECT_TRUE(plain.frames[2].Overlays.empty());
    EXPECT_FALSE(plain.frames[2].Parts.empty());
}

}  // namespace
