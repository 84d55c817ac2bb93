/*
 * Checks how the game's form is described to accessibility tools and how a press through that
 * description reaches the form. A test takes a snapshot with DescribeForAccessibility, compares
 * its nodes with what the scene shows, and hands a node's Control to PressAccessible. The snapshot
 * does not follow the form, so a test describes the form again after a change. The text and box
 * tests need no form and run on tables of cases.
 */
#include "ui/Accessible.h"

#include "GameFixture.h"

namespace {

using Game = GameFixture;
using Role = ui::AccessibleRole;

// Leaves out bounds and focus, so that a whole scene compares with one list; those are checked on
// the button's own node.
struct Shown {
    Role role;
    std::string name;
    friend bool operator==(const Shown&, const Shown&) = default;
};
// GoogleTest finds this by argument lookup for failure messages. Any role but PushButton prints as
// "text".
void PrintTo(const Shown& s, std::ostream* out) {
    *out << (s.role == Role::PushButton ? "button " : "text ") << s.name;
}

// Describes the form afresh on each call and keeps the order of the nodes, which the tests index
// by position.
std::vector<Shown> ShownOf(const ui::TForm& form) {
    std::vector<Shown> shown;
    for (const ui::AccessibleNode& node : ui::DescribeForAccessibility(form).Children) {
        shown.push_back({node.Role, node.Name});
    }
    return shown;
}

// The result points into window.Children, so the window must outlive it; null when there is no
// button.
const ui::AccessibleNode* ButtonOf(const ui::AccessibleWindow& window) {
    for (const ui::AccessibleNode& node : window.Children) {
        if (node.Role == Role::PushButton) return &node;
    }
    return nullptr;
}

TEST(SpokenText, RunsOfSpaceAreOneAndNoneAtTheEnds) {
    const struct {
        const char* text;
        const char* spoken;
    } cases[] = {
        {"開始遊戲        按要求舉手", "開始遊戲 按要求舉手"},
        {"Kelvara\u3000Sovrati", "Kelvara Sovrati"},
        {"  a \t\n b\u00a0 ", "a b"},
        {"\u3000\u3000", ""},
        {"", ""},
        {"Time Up", "Time Up"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::SpokenText(c.text), c.spoken) << c.text;
}

TEST_F(Game, TheStartSceneReadsAsItShows) {
    const ui::AccessibleWindow window = ui::DescribeForAccessibility(*form);
    // The caption keeps its wide space here, while SpokenText turns the same text's space into a
    // plain one.
    EXPECT_EQ(window.Name, "Kelvara\u3000Sovrati") << "the caption as the title bar has it";
    EXPECT_EQ(ShownOf(*form), (std::vector<Shown>{{Role::StaticText, "左手"},
                                                  {Role::StaticText, "右手"},
                                                  {Role::PushButton, "開始遊戲 按要求舉手"},
                                                  {Role::StaticText, "Sovrati"},
                                                  {Role::StaticText, "計時區"}}))
        << "\"Time Up\" is hidden, so absent";
    const ui::AccessibleNode* button = ButtonOf(window);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->Focusable);
    EXPECT_TRUE(button->Focused) << "the window's only control has the focus";
    EXPECT_EQ(button->Bounds, form->btnStart->AbsoluteRect());
    int headings = 0;
    for (const ui::AccessibleNode& node : window.Children) {
        if (node.Heading) {
            ++headings;
            EXPECT_EQ(node.Name, "Sovrati");
        }
    }
    EXPECT_EQ(headings, 1);
}

// The button's default action plays a round as a click does, and the description
// follows what the round shows: the cue, then "Time Up".
TEST_F(Game, TheDefaultActionPlaysARound) {
    // Kept to the end of the test, where the description after the round must differ from it.
    const ui::AccessibleWindow before = ui::DescribeForAccessibility(*form);
    ASSERT_TRUE(ui::PressAccessible(*form, ButtonOf(before)->Control));
    EXPECT_EQ(form->btnStart->Tag(), 1) << "one press";
    AdvanceMs(1000);
    ASSERT_EQ(VisibleCues(), 1);
    const std::vector<Shown> cue = ShownOf(*form);
    const bool left = form->mySelect == 1;
    // With one cue hidden the other comes first on either side, the button is at 1 and the
    // instruction at 2.
    EXPECT_EQ(cue.at(0), (Shown{Role::StaticText, left ? "舉左手" : "舉右手"})) << "the cue alone";
    EXPECT_EQ(cue.at(2), (Shown{Role::StaticText, "請按指示舉上左手或右手"}));
    // The first press counts down 6000 - 250 = 5750 ms from the cue.
    AdvanceMs(6000 - 250);
    const std::vector<Shown> answered = ShownOf(*form);
    EXPECT_EQ(answered.back(), (Shown{Role::StaticText, "Time Up"}));
    EXPECT_NE(ui::DescribeForAccessibility(*form), before);
}

TEST_F(Game, AnOutOfDateOrWrongNodePressesNothing) {
    const ui::AccessibleWindow window = ui::DescribeForAccessibility(*form);
    ui::TLabel stray(nullptr, "stray");
    EXPECT_FALSE(ui::PressAccessible(*form, nullptr));
    EXPECT_FALSE(ui::PressAccessible(*form, &stray)) << "not in this window";
    EXPECT_FALSE(ui::PressAccessible(*form, form->Label1)) << "a label has no action";
    // The snapshot still lists the button, so the refusal must come from the form's present state.
    form->btnStart->SetVisible(false);
    EXPECT_FALSE(ui::PressAccessible(*form, ButtonOf(window)->Control)) << "hidden since";
    EXPECT_EQ(form->btnStart->Tag(), 0);
}

// A node's box in the host's pixels: the button's at Qt's 1 pixel per DP, at a window
// shrunk to fit, at 1.5 pixels per DP; edges that meet in DP meet in pixels.
TEST(AccessibleBox, EachEdgeAtItsNearestPixel) {
    // The box holds edges, not a size: at 1.5 the right edge is (310 + 385) * 1.5 = 1042.5, which
    // rounds to 1043.
    const struct {
        ui::RectF bounds;
        float scale;
        ui::DeviceRect box;
    } cases[] = {
        {{310, 550, 385, 129}, 1, {310, 550, 695, 679}},
        {{310, 550, 385, 129}, 0.8F, {248, 440, 556, 543}},
        {{310, 550, 385, 129}, 1.5F, {465, 825, 1043, 1019}},
        {{0.4F, 0.6F, 10, 10}, 1, {0, 1, 10, 11}},
        {{10.5F, 0, 20, 20}, 0.5F, {5, 0, 15, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::AccessibleBox(c.bounds, c.scale), c.box)
            << c.bounds.Left << "," << c.bounds.Top << " at " << c.scale;
    }
    // The shared edge is 33.3 * 1.3 = 43.29, so both boxes must put it at 43.
    const ui::DeviceRect left = ui::AccessibleBox({0, 0, 33.3F, 10}, 1.3F);
    const ui::DeviceRect right = ui::AccessibleBox({33.3F, 0, 33.3F, 10}, 1.3F);
    EXPECT_EQ(left.Right, right.Left);
}

}  // namespace
