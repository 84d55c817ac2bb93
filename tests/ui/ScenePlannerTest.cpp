/*
 * Checks the list of drawing primitives that the planner makes of a form for a given dirty region.
 * A test sets up controls, asks the fixture for a plan and compares either the whole list or the
 * primitives of one kind. The list is in paint order, fills are cut to the region while outlines
 * keep their full box, and text positions come from the fake face and style, so the expected
 * numbers can be worked out by hand. Table tests reuse one set of controls from row to row, so
 * each row must set whatever it depends on. The last tests plan the game's own window instead of a
 * bare form.
 */
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

#include "BrizzamImages.h"
#include "PlanFakes.h"
#include "ufPelorin.h"
#include "ui/Button.h"
#include "ui/Geometry.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PlanContext.h"
#include "ui/Shapes.h"

namespace {

using ui::FillRectangle;
using ui::PaintPlan;
using ui::Primitive;
using ui::RectF;
using ui::StrokeRectangle;

// Copies out the primitives of one kind, keeping their paint order. It looks at the top level
// alone: lines held inside a button panel don't come back as `TextLine`.
template <class T>
std::vector<T> All(const PaintPlan& plan) {
    std::vector<T> out;
    for (const Primitive& p : plan.Primitives) {
        if (const T* item = std::get_if<T>(&p)) out.push_back(*item);
    }
    return out;
}

void ExpectNear(const RectF& a, const RectF& b, float tolerance = 0.01f) {
    EXPECT_NEAR(a.Left, b.Left, tolerance);
    EXPECT_NEAR(a.Top, b.Top, tolerance);
    EXPECT_NEAR(a.Width, b.Width, tolerance);
    EXPECT_NEAR(a.Height, b.Height, tolerance);
}

using Bare = PlanFixture<ui::TForm>;

// The outline's box is drawn in by half the thickness on each side, so the stroke stays within the
// control. At 5 that is 10 + 2.5 = 12.5 on the left and 100 - 5 = 95 in width. A thickness of 0
// yields no stroke primitive at all.
TEST_F(Bare, RectangleIsFilledThenStrokedInsideItsBox) {
    struct Case {
        float thickness;
        std::vector<Primitive> expect;
    };
    const RectF box{10, 20, 100, 50};
    const Case cases[] = {
        {5,
         {FillRectangle{box, ui::claYellow},
          StrokeRectangle{{12.5f, 22.5f, 95, 45}, ui::claRed, 5}}},
        {1,
         {FillRectangle{box, ui::claYellow},
          StrokeRectangle{{10.5f, 20.5f, 99, 49}, ui::claRed, 1}}},
        {0, {FillRectangle{box, ui::claYellow}}},
    };
    form->SetClientSize(200, 100);
    auto* r = form->Add<ui::TRectangle>("r");
    r->SetBounds(box);
    r->SetFill(ui::claYellow);
    for (const Case& c : cases) {
        r->SetStroke({ui::claRed, c.thickness});
        EXPECT_EQ(PlanAll().Primitives, c.expect) << "stroke " << c.thickness;
    }
}

// A kind of control the planner has never heard of: it plans itself.
class Marker final : public ui::TControl {
public:
    using TControl::TControl;
    // A control has to cut its own fill to the clip, as it does here; the test below asks for a
    // region starting at 20, and the box from 10 to 40 comes out as 20 to 40.
    void Plan(ui::PlanContext& context) const override {
        context.Add(FillRectangle{AbsoluteRect().Intersected(context.Clip()), ui::claNavy});
    }
};

TEST_F(Bare, ANewKindOfControlPlansItself) {
    form->SetClientSize(200, 100);
    auto* marker = form->Add<Marker>("marker");
    marker->SetBounds({10, 10, 30, 30});
    EXPECT_EQ(PlanAll().Primitives,
              (std::vector<Primitive>{FillRectangle{{10, 10, 30, 30}, ui::claNavy}}));
    EXPECT_EQ(Plan({20, 0, 100, 100}).Primitives,
              (std::vector<Primitive>{FillRectangle{{20, 10, 20, 30}, ui::claNavy}}));
    // `Marker` doesn't look at its visibility, so it is the planner that must leave it out.
    marker->SetVisible(false);
    EXPECT_TRUE(PlanAll().Primitives.empty());
}

TEST_F(Bare, OnlyShownControlsInTheDirtyRegionArePlanned) {
    form->SetClientSize(400, 300);
    auto* board = form->Add<ui::TRectangle>("board");
    board->SetBounds({0, 0, 400, 300});
    board->SetStroke({ui::claBlack, 1});
    // Hidden further down, together with the label inside it. The label's own visibility is left
    // alone, so its absence from the plans shows that hiding a control hides what it holds.
    auto* hidden = board->Add<ui::TRectangle>("hidden");
    hidden->SetBounds({10, 10, 50, 50});
    hidden->SetStroke({ui::claBlack, 0});
    auto* child = hidden->Add<ui::TLabel>("child");
    child->SetBounds({10, 10, 50, 20});
    child->SetText("x");
    hidden->SetVisible(false);
    auto* far = form->Add<ui::TRectangle>("far");
    far->SetBounds({300, 200, 50, 50});
    far->SetStroke({ui::claBlack, 0});

    struct Case {
        const char* what;
        RectF dirty;
        std::vector<Primitive> expect;
    };
    // An outline is planned once the region reaches it, and then with its whole box: cutting it
    // would draw edges where the rectangle has none. In the last row the region runs to 420 x 320,
    // so the board's fill stops at 400 x 300, leaving 80 x 80, and the far rectangle's at 350 x
    // 250, leaving 30 x 30.
    const Case cases[] = {
        {"the whole window",
         {0, 0, 400, 300},
         {FillRectangle{{0, 0, 400, 300}, ui::claWhite},
          StrokeRectangle{{0.5f, 0.5f, 399, 299}, ui::claBlack, 1},
          FillRectangle{{300, 200, 50, 50}, ui::claWhite}}},
        {"the fill cut to the region, far away not planned",
         {100, 50, 40, 30},
         {FillRectangle{{100, 50, 40, 30}, ui::claWhite}}},
        {"a region that reaches the board's edge strokes it",
         {0, 50, 40, 30},
         {FillRectangle{{0, 50, 40, 30}, ui::claWhite},
          StrokeRectangle{{0.5f, 0.5f, 399, 299}, ui::claBlack, 1}}},
        {"part of the far rectangle",
         {320, 220, 100, 100},
         {FillRectangle{{320, 220, 80, 80}, ui::claWhite},
          StrokeRectangle{{0.5f, 0.5f, 399, 299}, ui::claBlack, 1},
          FillRectangle{{320, 220, 30, 30}, ui::claWhite}}},
    };
    for (const Case& c : cases) {
        const PaintPlan plan = Plan(c.dirty);
        // The clip is the region as asked for, even in the last row, where it runs past the
        // window.
        EXPECT_EQ(plan.Clip, c.dirty) << c.what;
        EXPECT_EQ(plan.Primitives, c.expect) << c.what;
    }
}

TEST_F(Bare, LabelLinesAreCentredAndFillItsFittedHeight) {
    form->SetClientSize(1000, 720);
    auto* label = form->Add<ui::TLabel>("label");
    label->SetBounds({48, 408, 250, 58});
    label->SetFont({"DFKai-SB", 48});
    label->SetFontColor(ui::claNavy);
    label->SetText("左手");
    // The 58 DP asked for gives way to one line's height: 0.75 + 0.25 sizes of 48.
    EXPECT_FLOAT_EQ(label->Height(), 48);
    // The fake measure doesn't cover the font the label names, so the line carries the face that
    // stands in for it. Two ideographs are 96 DP wide, so the line starts at 48 + (250 - 96) / 2 =
    // 125, and its baseline lies at 408 + 0.75 * 48 = 444.
    const ui::FontFace kai{"AR PL UKai TW", 48};
    EXPECT_EQ(All<ui::TextLine>(PlanAll()),
              (std::vector<ui::TextLine>{{"左手", kai, ui::claNavy, {125, 408, 96, 48}, 444}}));

    // Eleven ideographs, 528 DP, in 250: five a line, and the label as tall as three.
    label->SetText("請按指示舉上左手或右手");
    // Five ideographs take 240 DP and a sixth would need 288, so eleven break into 5, 5 and 1,
    // three lines of 48.
    EXPECT_FLOAT_EQ(label->Height(), 144);
    const auto lines = All<ui::TextLine>(PlanAll());
    ASSERT_EQ(lines.size(), 3u);
    const char* texts[] = {"請按指示舉", "上左手或右", "手"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].Text, texts[i]);
        EXPECT_FLOAT_EQ(lines[i].Box.Left + lines[i].Box.Width / 2, 48 + 125) << "centred";
    }
    // With the first line at the label's top and the last at its bottom, the fitted height has no
    // slack above or below the text.
    EXPECT_FLOAT_EQ(lines[0].Box.Top, label->AbsoluteRect().Top);
    EXPECT_FLOAT_EQ(lines[2].Box.Bottom(), label->AbsoluteRect().Bottom());
}

TEST_F(Bare, ButtonPanelCarriesItsStateAndLinesInTheStylesContents) {
    form->SetClientSize(1000, 720);
    auto* button = form->Add<ui::TButton>("button");
    button->SetBounds({310, 550, 385, 129});
    button->SetFont({"DFKai-SB", 48});
    button->SetWordWrap(true);
    button->SetText("開始遊戲        按要求舉手");
    // A narrow space: "開始遊戲" and its spaces leave room for two more ideographs.
    measure.spaceWidth = 0.125f;
    // The first line takes 192 DP plus eight spaces of 6, leaving 137 of the 377: enough for two
    // ideographs, not for the five that follow. The break must still come at the spaces, not
    // inside the second phrase. The spaces are left out of the centring: 314 + (377 - 192) / 2 =
    // 406.5. The top is 554 + (121 - 96) / 2 = 566.5, and the baseline lies 36 lower.
    const ui::FontFace kai{"AR PL UKai TW", 48};
    // Contents 314..691 (377 wide), 554..675: the two lines, 96 DP, centred in it.
    const ui::ButtonPanel released{
        {310, 550, 385, 129},
        false,
        true,
        true,
        {{"開始遊戲", kai, FakeStyle::text, {406.5f, 566.5f, 192, 48}, 602.5f},
         {"按要求舉手", kai, FakeStyle::text, {382.5f, 614.5f, 240, 48}, 650.5f}}};
    EXPECT_EQ(All<ui::ButtonPanel>(PlanAll()), std::vector<ui::ButtonPanel>{released});

    // The point lies inside the button and the mouse is not released, so the plan below sees it
    // held down. The window is made inactive as well, to show that the two states reach the panel
    // separately.
    form->MouseDown({400, 600});
    style.active = false;
    const auto pressed = All<ui::ButtonPanel>(PlanAll());
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_TRUE(pressed[0].Pressed);
    EXPECT_FALSE(pressed[0].Active);
    ASSERT_EQ(pressed[0].Lines.size(), 2u);
    // The fake style moves the contents by 1 DP right and down without resizing them, so the
    // wrapping stays the same and 406.5 becomes 407.5.
    EXPECT_FLOAT_EQ(pressed[0].Lines[0].Box.Left, 407.5f) << "moved with the pressed contents";
    EXPECT_FLOAT_EQ(pressed[0].Lines[1].Box.Top, 615.5f);

    // Nine ideographs and eight narrow spaces need 480 DP, more than the 377 there are, yet the
    // text must stay on one line.
    button->SetWordWrap(false);
    form->CancelMouse();
    const auto single = All<ui::ButtonPanel>(PlanAll());
    ASSERT_EQ(single.size(), 1u);
    ASSERT_EQ(single[0].Lines.size(), 1u) << "no wrapping asked";
}

// The only control that takes the focus has it; where the platform hides the focus
// until the keyboard is used, the cue comes with the first key.
TEST_F(Bare, ButtonShowsItsFocusThePlatformsWay) {
    form->SetClientSize(1000, 720);
    // Comes first in the form but doesn't take the focus, so the button behind it must get it.
    auto* picture = form->Add<ui::TImage>("picture");
    picture->SetBounds({10, 10, 100, 100});
    auto* button = form->Add<ui::TButton>("button");
    button->SetBounds({310, 550, 385, 129});
    button->SetText("Start");
    // Plans afresh at each call, so a change to the style or a key press shows in the next answer.
    // It also answers false if there isn't exactly one button panel.
    const auto focused = [&] {
        const auto panels = All<ui::ButtonPanel>(PlanAll());
        return panels.size() == 1 && panels[0].Focused;
    };
    EXPECT_EQ(form->Focused(), button) << "the first control that takes the focus";
    EXPECT_TRUE(focused()) << "shown from the start";
    style.hideFocusUntilKeyboard = true;
    EXPECT_FALSE(focused()) << "hidden until a key is pressed";
    // A key with no meaning of its own is enough to count as use of the keyboard.
    form->KeyDown(ui::Key::Other);
    EXPECT_TRUE(focused()) << "shown once the keyboard is used";
}

TEST_F(Bare, PictureIsFittedIntoItsBox) {
    form->SetClientSize(1000, 720);
    auto* image = form->Add<ui::TImage>("image");
    image->SetBounds({50, 100, 250, 300});
    image->SetBitmap(&images::LeftHandUp);
    // The box expected below rests on this size, so a changed picture fails here first.
    EXPECT_EQ(ui::PictureSize(images::LeftHandUp), (ui::PixelSize{285, 269}));
    const auto pictures = All<ui::PictureDraw>(PlanAll());
    ASSERT_EQ(pictures.size(), 1u);
    // Compared by address: at scale 1 the box needs 250 pixels across and the picture has 285, so
    // its own rendering serves.
    EXPECT_EQ(pictures[0].Picture, &images::LeftHandUp);
    // 285 x 269 scaled by 250/285: 250 x 236, centred from top to bottom.
    ExpectNear(pictures[0].Box, {50, 100 + (300 - 235.96f) / 2, 250, 235.96f});

    // The length is that of the text without its closing zero. Bytes that can't be read as a
    // picture must yield no primitive, not one with an empty box.
    const ui::TPicture notPng{"junk",
                              reinterpret_cast<const unsigned char*>("not a png at all, no"), 20};
    image->SetBitmap(&notPng);
    EXPECT_TRUE(All<ui::PictureDraw>(PlanAll()).empty());
}

// Each picture of the game is drawn from the rendering that has the pixels its box
// covers on the screen, in the same box at every scale.
TEST_F(Bare, PictureRenderingFollowsTheDeviceScale) {
    form->SetClientSize(1000, 720);
    auto* image = form->Add<ui::TImage>("image");
    const ui::RectF hands{50, 100, 250, 300}, logo{2, 640, 71, 80};
    struct Case {
        const ui::TPicture* picture;
        ui::RectF bounds;
        float scale;
        std::string expect;
    };
    // The choice goes by the pixels the fitted box covers. The left hand has 285 across: its 250
    // DP box needs 250 pixels at scale 1, but 375 at 1.5, which calls for the double rendering.
    // The right hand's 231 suffice for a box of 231 DP but not for one of 250.
    const Case cases[] = {
        {&images::LeftHandUp, hands, 1, "LeftHandUp"},
        {&images::LeftHandUp, hands, 1.5f, "LeftHandUp@2x"},
        {&images::LeftHandUp, hands, 2, "LeftHandUp@2x"},
        // 231 px wide in a 250 DP box: shrunk from its double rendering even at x1.
        {&images::RightHandUp, hands, 1, "RightHandUp@2x"},
        {&images::RightHandUp, {700, 100, 231, 300}, 1, "RightHandUp"},
        {&images::RightHandUp, hands, 2, "RightHandUp@2x"},
        {&images::Logo, logo, 2, "Logo"},
        {&images::Logo, hands, 2, "Logo@2x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture->Name << " at " << c.scale);
        style.scale = c.scale;
        image->SetBounds(c.bounds);
        image->SetBitmap(c.picture);
        const auto pictures = All<ui::PictureDraw>(PlanAll());
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].Picture->Name, c.expect);
        // Measured on the picture that was set, not on the rendering that was chosen: the choice
        // must not shift or resize the box.
        const ui::PixelSize own = ui::PictureSize(*c.picture);
        ExpectNear(pictures[0].Box, ui::FitRect(c.bounds, static_cast<float>(own.Width),
                                                static_cast<float>(own.Height)));
    }
}

// A picture names the colour under it only where nothing but that one opaque fill lies
// beneath the part being painted: a host copying the picture drawn over that colour
// must put the pixels a blend would.
TEST_F(Bare, PictureKnowsTheOpaqueFillBeneathIt) {
    form->SetClientSize(1000, 720);
    const RectF hands{50, 100, 250, 300};
    // One row gives the board, an optional yellow rectangle over it, the region to repaint, and
    // the backdrop the picture should then report; `claNull` stands for no known colour.
    struct Case {
        std::string what;
        ui::TAlphaColor board;
        RectF boardBox;
        std::optional<RectF> between;  // a yellow rectangle painted after the board
        RectF dirty;
        ui::TAlphaColor expect;
        float outline = 0;  // the yellow rectangle's
    };
    const RectF whole{0, 0, 1000, 720};
    // The picture is drawn from 50 to 300 across and about 132 to 368 down, and its surroundings
    // count a little beyond that: a board starting at 49 is not enough, and a rectangle starting
    // at 302 already spoils the colour. In the last two rows the yellow outline starts at 30: 10
    // thick it ends at 40, clear of the picture, while 30 thick it ends at 60, inside it.
    const Case cases[] = {
        {"on the board", ui::claWhite, whole, std::nullopt, whole, ui::claWhite},
        {"a repaint through it",
         ui::claWhite,
         whole,
         std::nullopt,
         {100, 200, 50, 50},
         ui::claWhite},
        {"a rectangle elsewhere", ui::claWhite, whole, RectF{456, 344, 50, 50}, whole,
         ui::claWhite},
        {"the board see-through", 0x80FFFFFF, whole, std::nullopt, whole, ui::claNull},
        {"the board short of it", ui::claWhite, {0, 0, 200, 720}, std::nullopt, whole, ui::claNull},
        {"the board's edge at its rim",
         ui::claWhite,
         {49, 0, 951, 720},
         std::nullopt,
         whole,
         ui::claNull},
        {"a rectangle under it", ui::claWhite, whole, RectF{100, 300, 50, 50}, whole, ui::claNull},
        {"a rectangle at its rim", ui::claWhite, whole, RectF{302, 200, 50, 50}, whole,
         ui::claNull},
        {"a repaint beside a rectangle under it",
         ui::claWhite,
         whole,
         RectF{100, 300, 50, 50},
         {200, 140, 20, 20},
         ui::claWhite},
        {"a rectangle around it", ui::claWhite, whole, RectF{30, 80, 290, 340}, whole,
         ui::claYellow},
        {"an outline around it", ui::claWhite, whole, RectF{30, 80, 290, 340}, whole, ui::claYellow,
         10},
        {"an outline into it", ui::claWhite, whole, RectF{30, 80, 290, 340}, whole, ui::claNull,
         30},
    };
    // Order of adding is order of painting: the board, the rectangle over it, then the picture, so
    // both count as beneath the picture.
    auto* board = form->Add<ui::TRectangle>("board");
    board->SetStroke({ui::claBlack, 0});
    auto* between = form->Add<ui::TRectangle>("between");
    between->SetFill(ui::claYellow);
    auto* image = form->Add<ui::TImage>("image");
    image->SetBounds(hands);
    image->SetBitmap(&images::LeftHandUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->SetBounds(c.boardBox);
        board->SetFill(c.board);
        // A row without a rectangle hides it, since it still has the bounds of an earlier row.
        between->SetVisible(c.between.has_value());
        between->SetStroke({ui::claRed, c.outline});
        if (c.between) between->SetBounds(*c.between);
        // Planned for the row's region, not the whole window: a rectangle beneath another part of
        // the picture doesn't matter to a small repaint.
        const auto pictures = All<ui::PictureDraw>(Plan(c.dirty));
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].Backdrop, c.expect);
    }
    // Without anything beneath, the window's own background shows: not known here.
    board->SetVisible(false);
    between->SetVisible(false);
    EXPECT_EQ(All<ui::PictureDraw>(PlanAll()).front().Backdrop, ui::claNull);
}

// The pie of the game's design: 125 DP square at (800, 550), a 1 DP stroke.
class Wedge : public Bare {
protected:
    // The stroke lies inside the box, so the arc runs half its thickness in: 125 / 2 - 0.5 = 62,
    // the `radius` used below.
    Wedge() {
        form->SetClientSize(1000, 720);
        pie = form->Add<ui::TPie>("pie");
        pie->SetBounds({800, 550, 125, 125});
        pie->SetFill(ui::claYellow);
        pie->SetStroke({ui::claSkyblue, 1});
    }
    // Sets both angles and plans the whole window, so no angle is left over from an earlier call.
    // It returns a list, because an empty sweep gives no shape.
    std::vector<ui::WedgeShape> Wedges(float start, float end) {
        pie->SetStartAngle(start);
        pie->SetEndAngle(end);
        return All<ui::WedgeShape>(PlanAll());
    }
    static constexpr ui::PointF centre{862.5f, 612.5f};
    static constexpr float radius = 62;  // inside the stroke
    ui::TPie* pie = nullptr;
};

// The point at an angle on the fixture's pie. Zero is 3 o'clock, and since Y grows downwards,
// growing angles run clockwise: -90 gives (862.5, 550.5), the top. It holds for a stroke of 1 DP,
// as 62 is written in.
ui::PointF OnArc(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {static_cast<float>(862.5 + 62 * std::cos(a)),
            static_cast<float>(612.5 + 62 * std::sin(a))};
}

void ExpectAt(ui::PointF p, ui::PointF q, const char* what) {
    EXPECT_NEAR(p.X, q.X, 0.01) << what;
    EXPECT_NEAR(p.Y, q.Y, 0.01) << what;
}

// As a picture's: the board's colour under the pie's whole reach, or none once
// something else reaches into it or nothing lies beneath.
TEST_F(Wedge, BackdropIsTheFillUnderItsWholeReach) {
    // A pie of the same design over a board laid first.
    pie->SetVisible(false);
    // The fixture's pie was added before this board and would be painted beneath it. It is hidden,
    // and `pie` is pointed at a new one on top, so that `Wedges` turns that one.
    auto* board = form->Add<ui::TRectangle>("board");
    board->SetStroke({ui::claBlack, 0});
    pie = form->Add<ui::TPie>("over");
    pie->SetBounds({800, 550, 125, 125});
    pie->SetFill(ui::claYellow);
    pie->SetStroke({ui::claSkyblue, 1});
    struct Case {
        const char* what;
        RectF boardBox;
        ui::TAlphaColor board;
        ui::TAlphaColor expect;
    };
    // The pie's box ends at 675, so a board of 674 leaves its last DP uncovered and the colour is
    // not known.
    const Case cases[] = {
        {"on the board", {0, 0, 1000, 720}, ui::claWhite, ui::claWhite},
        {"on a yellow board", {0, 0, 1000, 720}, ui::claYellow, ui::claYellow},
        {"the board short of its rim", {0, 0, 1000, 674}, ui::claWhite, ui::claNull},
        {"the board see-through", {0, 0, 1000, 720}, 0x80FFFFFF, ui::claNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->SetBounds(c.boardBox);
        board->SetFill(c.board);
        // A full turn, so the shape reaches all four sides of its box.
        const auto wedges = Wedges(-90, 270);
        ASSERT_EQ(wedges.size(), 1u);
        EXPECT_EQ(wedges[0].Backdrop, c.expect);
    }
    board->SetVisible(false);
    EXPECT_EQ(Wedges(-90, 0).front().Backdrop, ui::claNull) << "nothing beneath";
}

// Equal angles give no shape at all, not a line from the centre to the arc, wherever the two
// angles lie.
TEST_F(Wedge, NoSweepDrawsNothing) {
    EXPECT_TRUE(Wedges(-90, -90).empty());
    EXPECT_TRUE(Wedges(45, 45).empty());
}

TEST_F(Wedge, OutlineRunsFromTheCentreAlongTheArcBackToTheCentre) {
    struct Case {
        float start, end;
        double endDegrees;  // where the arc ends
    };
    // The end may lie before the start: from -90 to -180 the arc runs backwards by a quarter
    // instead of going three quarters round.
    const Case cases[] = {
        {-90, 0, 0},           // the start scene's quarter, 12 to 3 o'clock
        {-90, 269.9f, 269.9},  // all but a sliver
        {-90, 270, 270},       // a full disc: back at 12 o'clock
        {-90, -180, -180},     // anticlockwise to 9 o'clock
        {0, -90, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        const auto wedges = Wedges(c.start, c.end);
        ASSERT_EQ(wedges.size(), 1u);
        const ui::WedgeShape& w = wedges[0];
        EXPECT_EQ(w.Fill, ui::claYellow);
        EXPECT_EQ(w.Stroke, ui::claSkyblue);
        EXPECT_EQ(w.Thickness, 1);
        const auto& points = w.Outline;
        // The least outline there can be: the centre, two points on the arc, and the centre again.
        ASSERT_GE(points.size(), 4u);
        ExpectAt(points.front(), centre, "starts at the centre");
        ExpectAt(points.back(), centre, "ends at the centre");
        // With the centre at both ends of the list, the arc is what lies from index 1 to the last
        // but one.
        ExpectAt(points[1], OnArc(c.start), "the arc starts at StartAngle");
        ExpectAt(points[points.size() - 2], OnArc(c.endDegrees), "the arc ends at EndAngle");
        // Every arc point on the circle, each within 2 degrees and about a DP of the next.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            EXPECT_NEAR(std::hypot(points[i].X - centre.X, points[i].Y - centre.Y), radius, 0.01);
            // Stops before the last arc point, whose neighbour is the centre, a whole radius away.
            if (i + 2 < points.size()) {
                const double step =
                    std::hypot(points[i + 1].X - points[i].X, points[i + 1].Y - points[i].Y);
                // Two degrees at this radius are about 2.16 DP, so here the limit of 1 DP decides,
                // with 0.01 to spare for rounding. The quarter, an arc of some 97 DP, thus needs
                // about 97 steps.
                EXPECT_LE(step, std::min(1.01, 2 * std::numbers::pi / 180 * radius));
            }
        }
    }
}

TEST_F(Wedge, FullDiscKeepsItsRadiusToTwelveOclock) {
    // Start and end fall on the same point, yet both stay in the list, so the stroke runs up and
    // down the line to 12 o'clock as it does for any other wedge.
    const auto points = Wedges(-90, 270).front().Outline;
    const ui::PointF twelve = OnArc(-90);
    ExpectAt(points[0], centre, "centre");
    ExpectAt(points[1], twelve, "then straight up to 12 o'clock");
    ExpectAt(points[points.size() - 2], twelve, "round to 12 o'clock again");
    ExpectAt(points.back(), centre, "and down to the centre");
    // Beyond a full turn it stays one turn.
    EXPECT_EQ(Wedges(-90, 400).front().Outline, points);
}

TEST_F(Wedge, StrokeShrinksTheOvalByHalfItsThickness) {
    pie->SetStroke({ui::claSkyblue, 5});
    // The box's top is 550, and half of 5 brings the arc down to 552.5, a radius of 60.
    const auto points = Wedges(-90, 0).front().Outline;
    ExpectAt(points[1], {862.5f, 552.5f}, "12 o'clock, 2.5 DP inside the box");
}

TEST_F(Bare, PlansCompareEqualUntilTheSceneChanges) {
    form->SetClientSize(1000, 720);
    auto* pie = form->Add<ui::TPie>("pie");
    pie->SetBounds({800, 550, 125, 125});
    auto* label = form->Add<ui::TLabel>("label");
    label->SetBounds({0, 0, 200, 20});
    label->SetText("abc");
    // Kept as a value, so later changes to the form leave it as it was.
    const PaintPlan first = PlanAll();
    EXPECT_EQ(PlanAll(), first);
    pie->SetEndAngle(10);
    // Each change is compared with the plan just before it, so the label's move must show by
    // itself and can't hide behind the pie's new angle.
    const PaintPlan second = PlanAll();
    EXPECT_NE(second, first);
    label->SetPositionX(1);
    EXPECT_NE(PlanAll(), second);
    // The scene is the same here; the region alone must make two plans differ.
    EXPECT_NE(Plan({0, 0, 100, 100}), PlanAll()) << "another region";
}

using Game = PlanFixture<TprjBrizzam>;

// The game's pictures lie on its white board; the logo, in the board's
// corner, is too near its outline.
TEST_F(Game, HandsKnowTheWhiteBoardBeneathThem) {
    // The indices rely on the form's paint order, in which the logo comes after the two hands; the
    // names in the messages tell which picture failed.
    const auto pictures = All<ui::PictureDraw>(PlanAll());
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].Backdrop, ui::claWhite) << pictures[0].Picture->Name;
    EXPECT_EQ(pictures[1].Backdrop, ui::claWhite) << pictures[1].Picture->Name;
    EXPECT_EQ(pictures[2].Backdrop, ui::claNull) << pictures[2].Picture->Name;
}

TEST_F(Game, StartSceneButtonAndLabelsAsPlanned) {
    form->Activate();
    const PaintPlan plan = PlanAll();
    const auto buttons = All<ui::ButtonPanel>(plan);
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_EQ(buttons[0].Lines.size(), 2u);
    EXPECT_EQ(buttons[0].Lines[0].Text, "開始遊戲");
    EXPECT_EQ(buttons[0].Lines[1].Text, "按要求舉手");
    // The button's two lines are missing from this list because they travel inside its panel. The
    // order is that of painting, so moving a label in the form's order changes it.
    std::vector<std::string> texts;
    for (const ui::TextLine& line : All<ui::TextLine>(plan)) texts.push_back(line.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"左手", "右手", "Sovrati", "計時區"}))
        << "Time Up hidden";
    // Counts outlines over the whole window, so a control that gains a stroke by mistake fails
    // here.
    EXPECT_EQ(All<ui::StrokeRectangle>(plan).size(), 1u) << "the board's edge, no frame";
    EXPECT_EQ(All<ui::PictureDraw>(plan).size(), 3u);
    EXPECT_EQ(All<ui::WedgeShape>(plan).size(), 1u);
}

}  // namespace
