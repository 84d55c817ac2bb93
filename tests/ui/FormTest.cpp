/*
 * Checks how a form hands mouse and key events to its controls, and which areas it repaints when
 * they change. Two fixtures each build a small control tree in their constructor; the tests then
 * send events to the form, the handlers write to a fixture field, and the test compares that log
 * or counter. The repaint list comes with the base fixture and is cleared just before the change
 * of interest, as building the tree may have added to it. Tests send a key's release after its
 * press wherever a later press must count as new.
 */
#include "ui/Form.h"

#include "ModelFixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Shapes.h"

namespace {

// A board with two overlapping pictures, a label over one of them, and a click log.
class FormTest : public ModelFixture {
protected:
    FormTest() {
        board = form->Add<ui::TRectangle>("board");
        board->SetAlign(ui::TAlignLayout::Client);
        back = board->Add<ui::TImage>("back");
        back->SetBounds({100, 100, 200, 200});
        front = board->Add<ui::TImage>("front");
        // back covers 100 to 300 and front 150 to 350 both ways, so they overlap from 150 to 300.
        front->SetBounds({150, 150, 200, 200});
        caption = form->Add<ui::TLabel>("caption");
        // Lies across both pictures from y 180 to 220 and gets no handler: a click in its box must
        // reach what is beneath.
        caption->SetBounds({100, 180, 300, 40});
        // The casts give the list one element type, as the three pointers have different ones.
        for (ui::TControl* c : {static_cast<ui::TControl*>(board), static_cast<ui::TControl*>(back),
                                static_cast<ui::TControl*>(front)}) {
            c->OnClick = [this](ui::TComponent* sender) { clicked.push_back(sender->Name()); };
        }
    }
    // Press and release at one point; tests that need the two apart call the form themselves.
    void Click(ui::PointF p) {
        form->MouseDown(p);
        form->MouseUp(p);
    }
    ui::TRectangle* board = nullptr;
    ui::TImage* back = nullptr;
    ui::TImage* front = nullptr;
    ui::TLabel* caption = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(FormTest, ClickGoesToTheTopmostShownControl) {
    struct Case {
        const char* what;
        ui::PointF at;
        const char* expect;
    };
    // The point (175, 200) lies in caption, front, back and board at once: caption lets it
    // through, and front wins over back as the later sibling.
    const Case cases[] = {
        {"overlap: the later sibling is on top", {175, 175}, "front"},
        {"only the back picture", {120, 120}, "back"},
        {"board alone", {600, 600}, "board"},
        {"through the label to the picture under it", {175, 200}, "front"},
    };
    for (const Case& c : cases) {
        clicked.clear();
        Click(c.at);
        EXPECT_EQ(clicked, (std::vector<std::string>{c.expect})) << c.what;
    }
}

TEST_F(FormTest, HiddenControlTakesNoClicks) {
    front->SetVisible(false);
    Click({175, 175});
    EXPECT_EQ(clicked, (std::vector<std::string>{"back"}));
    board->SetVisible(false);
    clicked.clear();
    // The point is in back, which was not hidden itself; only its parent was.
    Click({120, 120});
    EXPECT_TRUE(clicked.empty()) << "children of a hidden parent are hidden too";
}

TEST_F(FormTest, SendToBackPutsAControlUnderItsSiblings) {
    front->SendToBack();
    // Children are kept in paint order, so the control at the back is the first in the list, and
    // the last one under the point wins the click.
    EXPECT_EQ(board->Children().front().get(), front);
    Click({175, 175});
    EXPECT_EQ(clicked, (std::vector<std::string>{"back"}));

    std::vector<std::string> order;
    form->ForEachToPaint({0, 0, 1000, 720}, [&](ui::TControl& c) { order.push_back(c.Name()); });
    // A parent comes before its children and siblings follow list order, which is why caption, the
    // form's second child, comes after the whole board.
    EXPECT_EQ(order, (std::vector<std::string>{"board", "front", "back", "caption"}));
}

TEST_F(FormTest, ReleaseElsewhereIsNoClick) {
    form->MouseDown({120, 120});
    // Pressed on back and released on board: neither gets a click.
    form->MouseUp({600, 600});
    form->MouseDown({120, 120});
    // Cancelling forgets the press, so a release at the very same point is no click either.
    form->CancelMouse();
    form->MouseUp({120, 120});
    EXPECT_TRUE(clicked.empty());
}

TEST_F(FormTest, AlignClientFollowsTheClientAreaAndNothingElseMoves) {
    form->SetClientSize(1280, 900);
    EXPECT_EQ(board->AbsoluteRect(), (ui::RectF{0, 0, 1280, 900}));
    EXPECT_EQ(back->AbsoluteRect(), (ui::RectF{100, 100, 200, 200}));
    EXPECT_EQ(caption->AbsoluteRect().Left, 100);
    form->SetClientSize(400, 300);
    EXPECT_EQ(board->AbsoluteRect(), (ui::RectF{0, 0, 400, 300}));
}

TEST_F(FormTest, ChangesRepaintTheAreaTheyTouch) {
    repaints.clear();
    // back goes from 100..300 to 110..310 across. The two places together are 210 x 200, and one
    // unit more on each side makes 212 x 202 from (99, 99), in a single repaint.
    back->SetPositionX(110);
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0], (ui::RectF{99, 99, 212, 202})) << "old and new place together";

    repaints.clear();
    // front covered 200 x 200 from (150, 150), which with the same margin is 202 x 202 from (149,
    // 149). The move after it must add no second entry.
    front->SetVisible(false);
    front->SetPositionX(10);  // hidden: nothing to show
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0], (ui::RectF{149, 149, 202, 202})) << "the area it covered before hiding";
}

TEST_F(FormTest, ActivationRunsTheHandlerEveryTime) {
    int activations = 0;
    form->OnActivate = [&](ui::TComponent* sender) {
        EXPECT_EQ(sender, form);
        ++activations;
    };
    form->Activate();
    form->Activate();
    EXPECT_EQ(activations, 2);
}

// A window with a picture and a button, as the game has them, and its clicks counted.
class KeyboardTest : public ModelFixture {
protected:
    KeyboardTest() {
        picture = form->Add<ui::TImage>("picture");
        picture->SetBounds({0, 0, 100, 100});
        // The only control here that takes the focus, so it has it without any call; a test that
        // needs a second one adds it.
        button = form->Add<ui::TButton>("button");
        button->SetBounds({200, 200, 100, 50});
        button->OnClick = [this](ui::TComponent*) { ++clicks; };
    }
    ui::TImage* picture = nullptr;
    ui::TButton* button = nullptr;
    int clicks = 0;
};

TEST_F(KeyboardTest, TheButtonHasTheFocusFromTheStartAndKeepsItOnTab) {
    EXPECT_EQ(form->Focused(), button) << "pictures take no focus";
    form->KeyDown(ui::Key::Tab);
    form->KeyUp(ui::Key::Tab);
    EXPECT_EQ(form->Focused(), button) << "the only control that takes it";
}

TEST_F(KeyboardTest, OneClickPerPressOfAKey) {
    using ui::Key;
    struct Event {
        bool down;
        Key key;
        // Marks an event as the key's own repeat. A repeat may also come unmarked, as another
        // press with no release between, and the rows cover both.
        bool repeat = false;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        int clicks;
        // Clicks counted after only the first `clicksAt` events.
        size_t clicksAt;
        // Tells a click on press from one on release: Space has 0 after its first event and 1 at
        // the end, while Enter has its 1 after the press already.
        int clicksSoFar;
    };
    const Event spaceDown{true, Key::Space}, spaceUp{false, Key::Space};
    // A marked release does not end the press: in the held Space row two of them pass without a
    // click, and only the plain spaceUp at the end gives the one expected.
    const Event spaceRepeat{true, Key::Space, true}, spaceRepeatUp{false, Key::Space, true};
    const Event enterDown{true, Key::Enter}, enterUp{false, Key::Enter};
    const Event enterRepeat{true, Key::Enter, true};
    const Case cases[] = {
        {"Space clicks on release", {spaceDown, spaceUp}, 1, 1, 0},
        {"Enter clicks on press", {enterDown, enterUp}, 1, 1, 1},
        {"held Space, repeated as X repeats: releases and presses",
         {spaceDown, spaceRepeatUp, spaceRepeat, spaceRepeatUp, spaceRepeat, spaceUp},
         1,
         5,
         0},
        {"held Enter, repeated",
         {enterDown, enterRepeat, enterRepeat, enterRepeat, enterUp},
         1,
         4,
         1},
        {"held Enter, repeated as presses only",
         {enterDown, enterDown, enterDown, enterUp},
         1,
         3,
         1},
        {"held Space, repeated as presses only",
         {spaceDown, spaceDown, spaceDown, spaceUp},
         1,
         3,
         0},
        {"Space twice", {spaceDown, spaceUp, spaceDown, spaceUp}, 2, 2, 1},
        {"Tab", {{true, Key::Tab}, {false, Key::Tab}}, 0, 2, 0},
        {"another key", {{true, Key::Other}, {false, Key::Other}}, 0, 2, 0},
        {"Space released without a press", {spaceUp}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one form, so the counter restarts here, and a row must end with its key
        // released or the next row's press could pass for a repeat.
        clicks = 0;
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            if (e.down) {
                form->KeyDown(e.key, e.repeat);
            } else {
                form->KeyUp(e.key, e.repeat);
            }
            // clicksAt counts events while i starts at 0: a clicksAt of 5 is checked after the
            // event with index 4.
            if (i + 1 == c.clicksAt) {
                EXPECT_EQ(clicks, c.clicksSoFar) << "after event " << i + 1;
            }
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(form->Pressed(), nullptr) << "nothing left pressed";
    }
}

// The window hears each press of a key once, wherever the focus is, before the focused
// control acts on it; a key's repeats, marked or as presses of a key already down, and
// its release, never.
TEST_F(KeyboardTest, TheWindowHearsEachPressOnceWhereverTheFocusIs) {
    // A second control that takes the focus, so that Tab has somewhere to go: from button to
    // other, and from other round to button again.
    auto* other = form->Add<ui::TButton>("other");
    other->SetBounds({400, 200, 100, 50});
    std::vector<ui::Key> heard;
    form->OnKeyDown = [&](ui::TComponent* sender, ui::Key key) {
        EXPECT_EQ(sender, form);
        // This matters for Enter, the one key here that clicks: the window's handler must run
        // while the count is still 0.
        EXPECT_EQ(clicks, 0) << "heard before the focused button acts";
        heard.push_back(key);
    };
    form->KeyDown(ui::Key::Tab);
    form->KeyUp(ui::Key::Tab);
    ASSERT_EQ(form->Focused(), other);
    form->KeyDown(ui::Key::PageDown);
    // One repeat comes marked and the next as a plain press; with the key still down neither is
    // heard, so PageDown stands once in the expected list.
    form->KeyDown(ui::Key::PageDown, true);
    form->KeyDown(ui::Key::PageDown);
    form->KeyUp(ui::Key::PageDown);
    form->KeyDown(ui::Key::Other);
    form->KeyUp(ui::Key::Other);
    form->KeyDown(ui::Key::Tab);
    form->KeyUp(ui::Key::Tab);
    ASSERT_EQ(form->Focused(), button);
    form->KeyDown(ui::Key::Enter);
    form->KeyUp(ui::Key::Enter);
    const std::vector<ui::Key> expected{ui::Key::Tab, ui::Key::PageDown, ui::Key::Other,
                                        ui::Key::Tab, ui::Key::Enter};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(clicks, 1) << "Enter still clicks the focused button";
}

// Presentation's keys go to the host alone, with Shift, once per press however they
// repeat; the window's own keys, the focused button and the keyboard cue never hear them.
TEST_F(KeyboardTest, PresentationKeysGoToTheHostAlone) {
    std::vector<ui::Key> heard;
    std::vector<std::pair<ui::Key, bool>> host;
    form->OnKeyDown = [&](ui::TComponent*, ui::Key key) { heard.push_back(key); };
    form->OnPresentationKey = [&](ui::Key key, bool shift) { host.emplace_back(key, shift); };
    form->KeyDown(ui::Key::F11);
    form->KeyDown(ui::Key::F11, true);
    // F11 is still held, so this is no new press. The F11 sent after its release further down is
    // one, and stands last in the expected list.
    form->KeyDown(ui::Key::F11);
    form->KeyUp(ui::Key::F11);
    // The third argument is Shift, which the host must get as true with F5 and false with the
    // other keys.
    form->KeyDown(ui::Key::F5, false, true);
    form->KeyUp(ui::Key::F5);
    form->KeyDown(ui::Key::Escape);
    form->KeyUp(ui::Key::Escape);
    form->KeyDown(ui::Key::F11);
    form->KeyUp(ui::Key::F11);
    const std::vector<std::pair<ui::Key, bool>> expected{{ui::Key::F11, false},
                                                         {ui::Key::F5, true},
                                                         {ui::Key::Escape, false},
                                                         {ui::Key::F11, false}};
    EXPECT_EQ(host, expected);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(form->KeyboardUsed());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(form->Pressed(), nullptr);
    // Shows that the earlier keys left the ordinary path working: Enter is heard by the window and
    // clicks on its press, with no release needed.
    form->KeyDown(ui::Key::Enter);
    EXPECT_EQ(heard, (std::vector<ui::Key>{ui::Key::Enter})) << "the others as before";
    EXPECT_EQ(clicks, 1);
}

// The platform's focus arriving by the keyboard shows the focus as a key would, once,
// and clicks nothing; a key after it is no longer the first.
TEST_F(KeyboardTest, FocusArrivingByTheKeyboardShowsItAsAKeyWould) {
    ASSERT_FALSE(form->KeyboardUsed());
    repaints.clear();
    form->FocusArrivedByKeyboard();
    EXPECT_TRUE(form->KeyboardUsed());
    EXPECT_EQ(repaints, (std::vector<ui::RectF>{button->PaintArea()})) << "the focus drawn";
    repaints.clear();
    form->FocusArrivedByKeyboard();
    // Tab finds no other control to go to and the focus is already shown, so nothing on screen
    // changes and no repaint is due.
    form->KeyDown(ui::Key::Tab);
    form->KeyUp(ui::Key::Tab);
    EXPECT_TRUE(repaints.empty()) << "the focus was shown already";
    EXPECT_EQ(form->Focused(), button);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(form->Pressed(), nullptr);
}

TEST_F(KeyboardTest, HeldSpaceShowsTheButtonPressedAndLosingTheFocusDropsIt) {
    form->KeyDown(ui::Key::Space);
    EXPECT_EQ(form->Pressed(), button);
    // Drops a press held by a key as well as one held by the mouse, so the release of Space after
    // it finds nothing to click.
    form->CancelMouse();
    EXPECT_EQ(form->Pressed(), nullptr);
    form->KeyUp(ui::Key::Space);
    EXPECT_EQ(clicks, 0);
}

TEST_F(KeyboardTest, AHiddenButtonTakesNoKeys) {
    button->SetVisible(false);
    // Both ways to click are tried: Enter acts on its press, Space needs its release too.
    form->KeyDown(ui::Key::Enter);
    form->KeyDown(ui::Key::Space);
    form->KeyUp(ui::Key::Space);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
