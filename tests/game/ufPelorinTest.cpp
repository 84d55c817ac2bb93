/*
 * Plays the game's form on a virtual clock and checks what it shows at exact times. A press of
 * Start clears the board, the cue comes 1000 ms later, and the answer follows after a countdown
 * that shortens with the press count kept in btnStart's Tag. Labels and pictures keep their places
 * from round to round, so the order of rounds within a test matters, while each test begins with a
 * new form. Tests that depend on the side use SteeredGame, which queues the draw before the press;
 * the others read mySelect after the cue.
 */
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"

namespace {

using Game = GameFixture;

// The state before any press. The pie's start angle is 0 here and becomes -90 with the first
// press.
TEST_F(Game, StartsReadyWithBothPicturesAndNoTimeUpOrFrame) {
    EXPECT_TRUE(form->imgLeft->Visible());
    EXPECT_TRUE(form->imgRight->Visible());
    EXPECT_EQ(form->txtLeft->Text(), "左手");
    EXPECT_EQ(form->txtRight->Text(), "右手");
    EXPECT_EQ(form->txtInstruction->Text(), "Sovrati");
    EXPECT_FALSE(form->txtTimeUp->Visible());
    EXPECT_FALSE(form->OptBox->Visible());
    EXPECT_FLOAT_EQ(form->TimeLeftPie->StartAngle(), 0);
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), -90);
    EXPECT_EQ(form->btnStart->Tag(), 0);
    EXPECT_EQ(form->mySelect, 0);
    EXPECT_FALSE(app.GetScheduler().NextDeadline()) << "nothing runs before the first press";
}

TEST_F(Game, FirstRoundTimeline) {
    PressStart();
    EXPECT_EQ(form->btnStart->Tag(), 1);
    EXPECT_EQ(form->txtInstruction->Text(), "請按指示舉上左手或右手");
    EXPECT_FALSE(form->imgLeft->Visible());
    EXPECT_FALSE(form->imgRight->Visible());
    EXPECT_EQ(VisibleCues(), 0);
    // With the start at -90 too, an end angle of -90 is an empty pie and 270 a full one.
    EXPECT_FLOAT_EQ(form->TimeLeftPie->StartAngle(), -90);

    // One microsecond short of the cue; the virtual clock makes such a boundary exact, with no
    // real waiting.
    AdvanceMs(999.999);
    EXPECT_EQ(VisibleCues(), 0) << "nothing before 1000 ms";
    AdvanceMs(0.001);
    ASSERT_EQ(VisibleCues(), 1) << "the cue at 1000 ms";
    const bool left = form->mySelect == 1;
    EXPECT_EQ(form->txtLeft->Visible(), left);
    EXPECT_EQ(form->txtLeft->Text(), "舉左手");
    EXPECT_EQ(form->txtRight->Text(), "舉右手");
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), -90) << "the pie starts empty";
    EXPECT_TRUE(form->PieMotion->Running());

    // The end angle runs from -90 to 270 in 5750 ms, so after 2875 ms it is near -90 + 180 = 90.
    AdvanceMs(5750 / 2.0);
    // The pie shows its last frame, at most one frame (about a degree) behind.
    EXPECT_NEAR(form->TimeLeftPie->EndAngle(), 90, 1.1) << "half the time, half the disc";
    // Again one microsecond short, this time of the answer.
    AdvanceMs(5750 / 2.0 - 0.001);
    EXPECT_FALSE(form->txtTimeUp->Visible());
    EXPECT_FALSE(form->imgLeft->Visible() || form->imgRight->Visible());
    AdvanceMs(0.001);
    EXPECT_TRUE(form->txtTimeUp->Visible()) << "Time Up at 1000 + 5750 ms";
    EXPECT_EQ(form->imgLeft->Visible(), left);
    EXPECT_EQ(form->imgRight->Visible(), !left);
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), 270) << "the pie full at the answer";
    EXPECT_EQ(VisibleCues(), 1) << "the cue stays beside its picture";
    // An empty deadline shows that neither timer nor the pie's motion is left waiting, so the
    // scene stays until the next input.
    EXPECT_FALSE(app.GetScheduler().NextDeadline()) << "nothing runs once answered";
}

// The Start button has the focus from the start, so Space plays a round as a click does.
TEST_F(Game, SpaceStartsARound) {
    form->KeyDown(ui::Key::Space);
    EXPECT_EQ(form->btnStart->Tag(), 0) << "a button clicks when Space is released";
    // A marked repeat while Space is held must not add a press: the release below brings the count
    // to 1, not 2.
    form->KeyDown(ui::Key::Space, true);
    form->KeyUp(ui::Key::Space);
    EXPECT_EQ(form->btnStart->Tag(), 1);
    EXPECT_EQ(form->txtInstruction->Text(), "請按指示舉上左手或右手");
    AdvanceMs(999.999);
    EXPECT_EQ(VisibleCues(), 0);
    AdvanceMs(0.001);
    EXPECT_EQ(VisibleCues(), 1) << "the cue 1000 ms after the press";
}

// A presenter remote's keys, as a host delivers them: each press of "next" or "back" is
// one press of Start at the moment it goes down; a held key's repeats, marked or as
// presses of a key already down, press nothing; the keys remotes use to black the
// screen press nothing at all.
TEST_F(Game, RemoteKeysPressStartOncePerPress) {
    using ui::Key;
    // One key event as the host sends it: `down` false is a release, and `repeat` marks an event
    // as a held key's repeat.
    struct Event {
        bool down;
        Key key;
        bool repeat = false;
    };
    // `presses` is how far the events must raise the press count.
    struct Case {
        const char* what;
        std::vector<Event> events;
        int presses;
    };
    const Case cases[] = {
        {"PageDown", {{true, Key::PageDown}, {false, Key::PageDown}}, 1},
        {"PageUp", {{true, Key::PageUp}, {false, Key::PageUp}}, 1},
        {"Right", {{true, Key::Right}, {false, Key::Right}}, 1},
        {"Left", {{true, Key::Left}, {false, Key::Left}}, 1},
        {"held PageDown, repeats marked",
         {{true, Key::PageDown},
          {true, Key::PageDown, true},
          {true, Key::PageDown, true},
          {false, Key::PageDown}},
         1},
        {"held PageDown, repeats as presses only",
         {{true, Key::PageDown},
          {true, Key::PageDown},
          {true, Key::PageDown},
          {false, Key::PageDown}},
         1},
        {"a double-click's burst",
         {{true, Key::PageDown},
          {false, Key::PageDown},
          {true, Key::PageDown},
          {false, Key::PageDown}},
         2},
        {"B and \".\" (black the screen)", {{true, Key::Other}, {false, Key::Other}}, 0},
        {"PageDown released without a press", {{false, Key::PageDown}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one form, so the count goes on rising and each case is measured from
        // where it began.
        const std::int32_t before = form->btnStart->Tag();
        for (const Event& e : c.events) {
            if (e.down) {
                form->KeyDown(e.key, e.repeat);
            } else {
                form->KeyUp(e.key, e.repeat);
            }
        }
        EXPECT_EQ(form->btnStart->Tag() - before, c.presses);
        EXPECT_EQ(form->Pressed(), nullptr) << "a remote's key shows no button held down";
        // Lets the round end before the next case: even the longest takes 1000 + 5750 ms, less
        // than 10000.
        AdvanceMs(10000);
    }
}

// A press is a round as a click's is, on the same clock: the board cleared at once and
// the cue 1000 ms later.
TEST_F(Game, PageDownPlaysARoundAsAClickDoes) {
    // The key stays down until after the cue, which shows that the round starts when the key goes
    // down and does not wait for the release.
    form->KeyDown(ui::Key::PageDown);
    EXPECT_EQ(form->btnStart->Tag(), 1);
    EXPECT_EQ(form->txtInstruction->Text(), "請按指示舉上左手或右手");
    EXPECT_FALSE(form->imgLeft->Visible() || form->imgRight->Visible());
    AdvanceMs(999.999);
    EXPECT_EQ(VisibleCues(), 0);
    AdvanceMs(0.001);
    EXPECT_EQ(VisibleCues(), 1) << "the cue 1000 ms after the press";
    // The release falls between cue and answer and must not shift the answer, due 5750 ms after
    // the cue.
    form->KeyUp(ui::Key::PageDown);
    AdvanceMs(5750);
    EXPECT_TRUE(form->txtTimeUp->Visible()) << "the answer on time";
}

// Around an activation: a key going down while the window is inactive, or held across
// the activation, is pressed once; the activation puts away only what it always does.
TEST_F(Game, RemoteKeysAroundAnActivation) {
    form->CancelMouse();  // the window loses the focus
    // This press arrives while the window is inactive and must count once; the repeat and the
    // release after the activation must not add to it.
    form->KeyDown(ui::Key::PageDown);
    form->Activate();
    form->KeyDown(ui::Key::PageDown, true);
    form->KeyUp(ui::Key::PageDown);
    EXPECT_EQ(form->btnStart->Tag(), 1);
    // A second activation with a cue still due. It must neither swallow the next key nor stop the
    // round that key starts.
    form->Activate();
    form->KeyDown(ui::Key::PageUp);
    EXPECT_EQ(form->btnStart->Tag(), 2) << "a press just after an activation";
    AdvanceMs(1000);
    EXPECT_EQ(VisibleCues(), 1);
}

// What the keyboard did before stays: Space and Enter press the focused Start, Tab and
// the remote's other keys leave it where it is.
TEST_F(Game, RemoteKeysLeaveTheFocusOnStart) {
    form->KeyDown(ui::Key::PageDown);
    form->KeyUp(ui::Key::PageDown);
    // Start must keep the focus after a remote's key, or the Enter below would not reach it.
    EXPECT_EQ(form->Focused(), form->btnStart);
    form->KeyDown(ui::Key::Enter);
    form->KeyUp(ui::Key::Enter);
    // One press from PageDown and one from Enter.
    EXPECT_EQ(form->btnStart->Tag(), 2);
}

TEST_F(Game, EachPressShortensTheCountdown) {
    // The countdown in milliseconds for presses 1 to 16. It loses 250 each time until press 14 and
    // then stays at 2500.
    const int expected[] = {5750, 5500, 5250, 5000, 4750, 4500, 4250, 4000,
                            3750, 3500, 3250, 3000, 2750, 2500, 2500, 2500};
    for (int want : expected) {
        PressStart();
        AdvanceMs(1000);
        // The clock stands exactly at the cue here, so the two end times below can be compared
        // with it to the nanosecond.
        const auto cue = clock.Now();
        // The motion's duration is in seconds and the timer's interval in milliseconds; both must
        // tell the same countdown.
        EXPECT_FLOAT_EQ(form->PieMotion->Duration(), want / 1000.0f);
        EXPECT_EQ(form->timImage->Interval(), static_cast<std::uint32_t>(want));
        // NextTick is empty when no tick is due, so it is checked before it is dereferenced.
        ASSERT_TRUE(form->timImage->NextTick());
        // The timer's tick and the motion's end fall at the same moment, so that the pie is full
        // just as the answer shows.
        EXPECT_EQ(*form->timImage->NextTick() - cue, std::chrono::milliseconds(want));
        EXPECT_EQ(*form->PieMotion->EndTime() - cue, std::chrono::milliseconds(want));
        AdvanceMs(want);
        EXPECT_TRUE(form->txtTimeUp->Visible());
    }
}

TEST_F(Game, CounterHoldsAtItsMaximum) {
    // Set one below the maximum, so the first press reaches it and the second must hold there
    // instead of overflowing.
    form->btnStart->SetTag(std::numeric_limits<std::int32_t>::max() - 1);
    PressStart();
    PressStart();
    EXPECT_EQ(form->btnStart->Tag(), std::numeric_limits<std::int32_t>::max());
    AdvanceMs(1000);
    // The highest count still gives the shortest countdown.
    EXPECT_EQ(form->timImage->Interval(), 2500u);
}

TEST_F(Game, StartWhileWaitingGivesOneCuePerPress) {
    PressStart();
    AdvanceMs(600);
    // This press comes 600 ms into the wait and starts it again, so the cue is due at 1600 ms and
    // nothing may show at 1000.
    PressStart();
    EXPECT_EQ(form->btnStart->Tag(), 2);
    AdvanceMs(999);
    EXPECT_EQ(VisibleCues(), 0) << "the count started again at the second press";
    AdvanceMs(1);
    EXPECT_EQ(VisibleCues(), 1);
    // The countdown goes by presses, not by cues: the first press gave no cue, yet this is the
    // second press's 6000 - 500.
    EXPECT_EQ(form->timImage->Interval(), 5500u);
    AdvanceMs(5500);
    EXPECT_TRUE(form->txtTimeUp->Visible());
    // A minute with no input must not start another round.
    AdvanceMs(60'000);
    EXPECT_EQ(form->btnStart->Tag(), 2);
}

TEST_F(Game, StartWhileCountingCancelsTheAnswerAndThePieGoesOnUntilTheCue) {
    PressStart();
    // 2000 ms into a countdown of 5750, so the pie is about a third full and the answer is still
    // pending.
    AdvanceMs(1000 + 2000);
    const float filling = form->TimeLeftPie->EndAngle();
    PressStart();
    EXPECT_EQ(VisibleCues(), 0) << "the cue is hidden";
    EXPECT_FALSE(form->timImage->Enabled()) << "the pending answer is cancelled";
    AdvanceMs(500);
    // The press stops the answer's timer but leaves the pie's motion alone; the motion starts anew
    // at the next cue.
    EXPECT_GT(form->TimeLeftPie->EndAngle(), filling) << "the old countdown goes on filling";
    EXPECT_TRUE(form->PieMotion->Running());
    AdvanceMs(500);
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), -90) << "and restarts empty at the new cue";
    EXPECT_FALSE(form->txtTimeUp->Visible());
    // The second cue comes at 4000 ms. The first round's answer was due at 6750, inside this
    // stretch, so it would be seen here if it had not been cancelled.
    AdvanceMs(5499);
    EXPECT_FALSE(form->txtTimeUp->Visible()) << "no answer from the cancelled round";
    AdvanceMs(1);
    EXPECT_TRUE(form->txtTimeUp->Visible());
}

TEST_F(Game, ActivationWhileCountingFillsThePieButTheAnswerStillComes) {
    PressStart();
    AdvanceMs(1000 + 1000);
    // Puts up a frame, so that the activation has one to hide.
    ClickOn(*form->imgLogo);
    EXPECT_TRUE(form->OptBox->Visible());
    form->Activate();
    EXPECT_FLOAT_EQ(form->TimeLeftPie->EndAngle(), 270) << "full at once";
    EXPECT_FALSE(form->PieMotion->Running());
    EXPECT_FALSE(form->OptBox->Visible());
    EXPECT_FALSE(form->txtTimeUp->Visible());
    // The activation came 1000 ms after the cue, which leaves 5750 - 1000 = 4750 ms; it ends the
    // pie's motion but not the answer's timer.
    AdvanceMs(4749);
    EXPECT_FALSE(form->txtTimeUp->Visible());
    AdvanceMs(1);
    EXPECT_TRUE(form->txtTimeUp->Visible()) << "the answer still at its time";
}

// After an answer an activation takes away "Time Up", while the answer's picture and its cue label
// stay.
TEST_F(Game, ActivationWhileAnsweredHidesTimeUpButKeepsTheState) {
    PressStart();
    AdvanceMs(1000 + 5750);
    form->Activate();
    EXPECT_FALSE(form->txtTimeUp->Visible());
    EXPECT_TRUE(form->imgLeft->Visible() || form->imgRight->Visible());
    EXPECT_EQ(VisibleCues(), 1);
}

// The cue draws r from {0, 1}: 0 cues the left side, 1 the right.
constexpr int drawLeft = 0;
constexpr int drawRight = 1;

// Rounds on the sides the test chooses, by queuing the cue's draw.
class SteeredGame : public GameFixture {
protected:
    // The ScriptedDraws tag picks the base constructor that gives the application `draws` in place
    // of a seeded source.
    SteeredGame() : GameFixture(ScriptedDraws{}) {}

    // Presses Start and waits for the cue, which gets `draw`.
    void PlayToTheCue(int draw) {
        // Queued before the press, so that the number is there when the round draws; nothing
        // pending after the cue shows that it was taken.
        draws.Queue(draw);
        PressStart();
        AdvanceMs(1000);
        EXPECT_EQ(draws.Pending(), 0u) << "the cue draws";
    }
    // A whole round: the cue on the side of `draw`, then the answer.
    void PlayRound(int draw) {
        PlayToTheCue(draw);
        // The interval is read from the timer because it shrinks from press to press; a fixed wait
        // would be right for one round alone.
        AdvanceMs(form->timImage->Interval());
        EXPECT_TRUE(form->txtTimeUp->Visible());
    }

    // Everything of the game that input could change, each value by name, so that a
    // difference says what changed.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> GameState() const {
        // A vector keeps the values in the order they are put, the same on each call, so two
        // states can be compared index by index.
        std::vector<std::pair<std::string, std::string>> state;
        const auto put = [&state](std::string name, const auto& value) {
            std::ostringstream text;
            // Nine digits tell any two different floats apart, so even the smallest move of a
            // control shows as a difference.
            text << std::setprecision(9) << std::boolalpha << value;
            state.emplace_back(std::move(name), text.str());
        };
        // A timer or motion with nothing due has no time and reads "never"; a time is written in
        // whole nanoseconds, so that none of it is lost to rounding.
        const auto when = [](const std::optional<ui::Nanos>& t) {
            return t ? std::to_string(t->count()) + " ns" : std::string("never");
        };
        put("frame shown", form->OptBox->Visible());
        // `put` writes its value with <<, so the rectangle is turned into a string first, by way
        // of the PrintTo in the fixture's header.
        put("frame", testing::PrintToString(form->OptBox->AbsoluteRect()));
        put("frame painted first", form->BackGround->Children().front().get() == form->OptBox);
        put("presses", form->btnStart->Tag());
        put("mySelect", form->mySelect);
        for (const ui::TTimer* timer : {form->timNext, form->timImage}) {
            put(timer->Name() + " enabled", timer->Enabled());
            put(timer->Name() + " interval", timer->Interval());
            put(timer->Name() + " next tick", when(timer->NextTick()));
        }
        put("pie motion enabled", form->PieMotion->Enabled());
        put("pie motion running", form->PieMotion->Running());
        put("pie motion duration", form->PieMotion->Duration());
        put("pie motion end", when(form->PieMotion->EndTime()));
        put("pie start angle", form->TimeLeftPie->StartAngle());
        put("pie end angle", form->TimeLeftPie->EndAngle());
        // The casts give the list one element type, since it mixes images and labels.
        for (const ui::TControl* c : {static_cast<const ui::TControl*>(form->imgLeft),
                                      static_cast<const ui::TControl*>(form->imgRight),
                                      static_cast<const ui::TControl*>(form->txtLeft),
                                      static_cast<const ui::TControl*>(form->txtRight),
                                      static_cast<const ui::TControl*>(form->txtTimeUp)}) {
            put(c->Name() + " shown", c->Visible());
            put(c->Name() + " x", c->Position().X);
        }
        for (const ui::TLabel* label : {form->txtLeft, form->txtRight, form->txtInstruction}) {
            put(label->Name() + " text", label->Text());
        }
        return state;
    }

    // The clock does not move between the two states, so a difference can come from the click
    // alone and not from a running countdown.
    void ClickChangesNothing(ui::PointF at, const std::string& what) {
        const auto before = GameState();
        ClickAt(at);
        const auto after = GameState();
        // The loop indexes both vectors, so it must not run if their lengths differ.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].second, before[i].second)
                << before[i].first << " after a click on " << what << " at (" << at.X << ", "
                << at.Y << ")";
        }
    }
};

TEST_F(SteeredGame, TheDrawDecidesTheSide) {
    // The controls are held as pointers to members, because the form belongs to the fixture;
    // `form->*c.cue` gives the control itself.
    struct Case {
        int draw;
        std::int32_t side;
        ui::TLabel* TprjBrizzam::*cue;
        ui::TLabel* TprjBrizzam::*otherCue;
        ui::TImage* TprjBrizzam::*answer;
        ui::TImage* TprjBrizzam::*otherPicture;
    };
    const Case sides[] = {
        {drawLeft, 1, &TprjBrizzam::txtLeft, &TprjBrizzam::txtRight, &TprjBrizzam::imgLeft,
         &TprjBrizzam::imgRight},
        {drawRight, 2, &TprjBrizzam::txtRight, &TprjBrizzam::txtLeft, &TprjBrizzam::imgRight,
         &TprjBrizzam::imgLeft},
    };
    // Each side after either side, so that nothing of the round before decides.
    for (int side : {0, 1, 1, 0, 0}) {
        // `side` is an index into `sides`. The sequence goes left, right, right, left, left, which
        // holds all four changes from one round to the next.
        const Case& c = sides[side];
        // The press has not happened yet, so this round's number is one more than the count.
        SCOPED_TRACE(testing::Message()
                     << "round " << form->btnStart->Tag() + 1 << ", draw " << c.draw);
        PlayToTheCue(c.draw);
        // The range asked for must be 2, so that the draw can give just 0 or 1.
        EXPECT_EQ(draws.Ranges().back(), 2) << "one of two sides";
        EXPECT_EQ(form->mySelect, c.side);
        EXPECT_TRUE((form->*c.cue)->Visible());
        EXPECT_FALSE((form->*c.otherCue)->Visible());
        AdvanceMs(form->timImage->Interval());
        EXPECT_TRUE((form->*c.answer)->Visible());
        EXPECT_FALSE((form->*c.otherPicture)->Visible());
    }
    // A second draw in a round would upset the sides queued for later ones, so their number is
    // checked as well.
    EXPECT_EQ(draws.Ranges().size(), 5u) << "one draw per round";
}

// The gaps are an eighth of the way from each picture to the middle: (383 - 50) / 8 = 41.625 and
// (700 - 383) / 8 = 39.625.
TEST_F(SteeredGame, WorkedExampleForAnOuterWidthOf1016) {
    EXPECT_DOUBLE_EQ(form->MidLeft(), 383);
    EXPECT_DOUBLE_EQ(form->GapLeft(), 41.625);
    EXPECT_DOUBLE_EQ(form->GapRight(), 39.625);
    PlayRound(drawLeft);
    // The label moves from 48 to 48 + 41.625.
    EXPECT_FLOAT_EQ(form->txtLeft->Position().X, 89.625f);
    // The picture takes its label's place: from 50 it goes to 89.625, not to 50 + 41.625 = 91.625.
    EXPECT_FLOAT_EQ(form->imgLeft->Position().X, 89.625f);
    EXPECT_TRUE(form->imgLeft->Visible());
    PlayRound(drawRight);
    // 704 - 39.625, the same step towards the middle from the other side.
    EXPECT_FLOAT_EQ(form->txtRight->Position().X, 664.375f);
    EXPECT_FLOAT_EQ(form->imgRight->Position().X, 664.375f);
    EXPECT_TRUE(form->imgRight->Visible());
    EXPECT_FLOAT_EQ(form->txtLeft->Position().X, 89.625f) << "the left side stays where it was";
    EXPECT_FLOAT_EQ(form->imgLeft->Position().X, 89.625f);
}

TEST_F(SteeredGame, NinthCueOnASideLandsExactlyOnTheMiddleAndStays) {
    // `start` is the label's design place and `step` its signed move per cue, negative on the
    // right.
    struct Case {
        const char* side;
        int draw;
        ui::TLabel* TprjBrizzam::*label;
        ui::TImage* TprjBrizzam::*picture;
        double start;
        double step;
    };
    const Case cases[] = {
        {"left", drawLeft, &TprjBrizzam::txtLeft, &TprjBrizzam::imgLeft, 48, 41.625},
        {"right", drawRight, &TprjBrizzam::txtRight, &TprjBrizzam::imgRight, 704, -39.625},
    };
    for (const Case& c : cases) {
        for (int cue = 1; cue <= 12; ++cue) {
            SCOPED_TRACE(testing::Message() << c.side << " cue " << cue);
            // The right side's rounds follow twelve on the left; its label must still begin from
            // 704, as cues on the other side do not move it.
            PlayRound(c.draw);
            const float x = (form->*c.label)->Position().X;
            EXPECT_EQ((form->*c.picture)->Position().X, x) << "the picture under its label";
            if (cue <= 8) {
                // A whole step each time; after eight, 2 DP short of the middle on the
                // left and 4 DP past it on the right, where the labels started.
                EXPECT_NEAR(x, c.start + cue * c.step, 1e-3);
            } else {
                // The ninth step would pass the middle, at 381 + 41.625 = 422.625 on the left and
                // 387 - 39.625 = 347.375 on the right, so it is held at 383, where further cues
                // leave it.
                EXPECT_EQ(x, 383.0f) << "on the middle, exactly";
            }
        }
    }
}

// A picture moves under its label at that side's own cue. With none on the right, the label stays
// at 704 and the picture at 700, 4 apart.
TEST_F(SteeredGame, TheRightSideNeverCuedKeepsItsDesignPlace) {
    for (int round = 1; round <= 5; ++round) {
        PlayToTheCue(drawLeft);
        EXPECT_FALSE(form->txtRight->Visible()) << round;
        AdvanceMs(form->timImage->Interval());
        EXPECT_FALSE(form->imgRight->Visible()) << round;
    }
    EXPECT_FLOAT_EQ(form->txtLeft->Position().X, 48 + 5 * 41.625f);
    EXPECT_FLOAT_EQ(form->txtRight->Position().X, 704);
    EXPECT_FLOAT_EQ(form->imgRight->Position().X, 700);
}

// The mirror case: the left label stays at 48 and its picture at 50, while five cues bring the
// right label to 704 - 198.125 = 505.875.
TEST_F(SteeredGame, TheLeftSideNeverCuedKeepsItsDesignPlace) {
    for (int round = 1; round <= 5; ++round) {
        PlayToTheCue(drawRight);
        EXPECT_FALSE(form->txtLeft->Visible()) << round;
        AdvanceMs(form->timImage->Interval());
        EXPECT_FALSE(form->imgLeft->Visible()) << round;
    }
    EXPECT_FLOAT_EQ(form->txtRight->Position().X, 704 - 5 * 39.625f);
    EXPECT_FLOAT_EQ(form->txtLeft->Position().X, 48);
    EXPECT_FLOAT_EQ(form->imgLeft->Position().X, 50);
}

TEST_F(SteeredGame, ActivationMeasuresStepsFromWherePicturesStandNow) {
    PlayRound(drawLeft);
    form->Activate();
    // The left picture now stands at 89.625, so the new step is 293.375 / 8 = 36.671875 instead of
    // 41.625.
    EXPECT_DOUBLE_EQ(form->GapLeft(), (383 - 89.625) / 8);
    EXPECT_DOUBLE_EQ(form->GapRight(), 39.625) << "from the right picture at 700, not its label";
    PlayRound(drawLeft);
    EXPECT_FLOAT_EQ(form->txtLeft->Position().X, 89.625f + 36.671875f) << "the new, shorter step";
    PlayRound(drawRight);
    // The right side had no cue before the activation, so its step and its first stop are the same
    // as without one.
    EXPECT_FLOAT_EQ(form->txtRight->Position().X, 664.375f);
}

TEST_F(SteeredGame, FrameFollowsAPictureMovedByACue) {
    PlayRound(drawLeft);
    ClickOn(*form->imgLeft);
    EXPECT_TRUE(form->OptBox->Visible());
    // The frame starts 10 left of and above the picture: 89.625 - 10 = 79.625 and 100 - 10 = 90.
    // Its height is 100 + 330.
    EXPECT_EQ(form->OptBox->AbsoluteRect(), (ui::RectF{79.625f, 90, 270, 430}));
    PlayRound(drawRight);
    ClickOn(*form->imgRight);
    EXPECT_TRUE(form->OptBox->Visible());
    // The right picture stands at 664.375 after its cue, so the frame starts at 654.375.
    EXPECT_EQ(form->OptBox->AbsoluteRect(), (ui::RectF{654.375f, 90, 270, 430}));
}

// The layout follows the new size at once, but the middle is measured on activation; until then
// the cues go on using the old one.
TEST_F(Game, ResizingDoesNotChangeTheMiddleUntilActivation) {
    form->SetClientSize(1400, 900);
    form->SetOuterWidth(1416);
    EXPECT_DOUBLE_EQ(form->MidLeft(), 383);
    EXPECT_EQ(form->BackGround->AbsoluteRect(), (ui::RectF{0, 0, 1400, 900}));
    // The Start button keeps its place and size while the background grows to fill the window.
    EXPECT_EQ(form->btnStart->AbsoluteRect(), (ui::RectF{310, 550, 385, 129}));
    form->Activate();
    // The outer width grew by 400, so the middle moves by half of that, from 383 to 583.
    EXPECT_DOUBLE_EQ(form->MidLeft(), 583);
}

TEST_F(Game, FrameForEachPicture) {
    struct Case {
        const char* what;
        ui::TImage* TprjBrizzam::*picture;
        ui::RectF expect;
    };
    const Case cases[] = {
        {"left hand", &TprjBrizzam::imgLeft, {40, 90, 270, 430}},
        {"right hand", &TprjBrizzam::imgRight, {690, 90, 270, 430}},
        {"logo, reaching past the window", &TprjBrizzam::imgLogo, {-8, 630, 270, 970}},
    };
    for (const Case& c : cases) {
        // No round has been started, so all three pictures are on show and can be clicked; each
        // click moves the one frame to the next picture.
        ClickOn(*(form->*c.picture));
        EXPECT_TRUE(form->OptBox->Visible()) << c.what;
        EXPECT_EQ(form->OptBox->AbsoluteRect(), c.expect) << c.what;
        EXPECT_EQ(form->BackGround->Children().front().get(), form->OptBox)
            << "painted first, behind the pictures";
    }
}

TEST_F(Game, StartAndActivationHideTheFrame) {
    ClickOn(*form->imgLeft);
    PressStart();
    EXPECT_FALSE(form->OptBox->Visible());
    AdvanceMs(1000 + 5750);
    // After the answer just the cued side's picture is shown and takes clicks, and with a seeded
    // draw mySelect tells which one that is.
    ClickOn(*(form->mySelect == 1 ? form->imgLeft : form->imgRight));
    EXPECT_TRUE(form->OptBox->Visible());
    form->Activate();
    EXPECT_FALSE(form->OptBox->Visible());
}

TEST_F(SteeredGame, HiddenPicturesTakeNoClicks) {
    // Queued and pressed by hand instead of through PlayToTheCue, because the first clicks belong
    // in the wait before the cue.
    draws.Queue(drawLeft);
    PressStart();
    // Both points lie 125 right of a picture's design place, at 50 + 125 and 700 + 125, and 150
    // below its top at 100. No cue has moved the pictures yet.
    ClickChangesNothing({175, 250}, "the hidden left picture, waiting");
    ClickChangesNothing({825, 250}, "the hidden right picture, waiting");
    AdvanceMs(1000);
    // The left picture now waits hidden under its cue, the right one in its design place.
    ClickChangesNothing(CentreOf(*form->imgLeft), "the hidden left picture, counting");
    // The draw was for the left, so the right picture has not moved and this is the same point as
    // before.
    ClickChangesNothing(CentreOf(*form->imgRight), "the hidden right picture, counting");
    AdvanceMs(form->timImage->Interval());
    ASSERT_TRUE(form->imgLeft->Visible());
    // The answer shows the left picture alone; the right one stays hidden and must still ignore
    // clicks.
    ClickChangesNothing(CentreOf(*form->imgRight), "the right picture, not the answer");
    EXPECT_FALSE(form->OptBox->Visible());
}

// Labels let clicks through to what lies beneath them; under these, nothing of the
// game takes clicks. At every stage of a round the labels on show are clicked, with
// and without a frame, and nothing of the game may change.
TEST_F(SteeredGame, ClicksOnShownLabelsChangeNothing) {
    // Clicks each label at its centre and compares the game's state before and after. A failed
    // ASSERT leaves this lambda, not the test, so later stages still run.
    const auto clickEach = [this](const char* stage, std::initializer_list<ui::TLabel*> labels) {
        for (ui::TLabel* label : labels) {
            SCOPED_TRACE(testing::Message()
                         << stage << ": " << label->Name() << " \"" << label->Text() << "\"");
            // A label that is hidden at this stage would prove nothing about clicks passing
            // through it, so the list must name labels on show.
            ASSERT_TRUE(label->IsShown());
            ClickChangesNothing(CentreOf(*label), label->Name());
        }
    };
    clickEach("ready", {form->txtLeft, form->txtRight, form->txtInstruction, form->Label1});
    // Puts up a frame, so that a click which hid or moved it would show in the state.
    ClickOn(*form->imgRight);
    ASSERT_TRUE(form->OptBox->Visible());
    clickEach("ready, framed", {form->txtLeft, form->txtRight, form->txtInstruction, form->Label1});
    // The press hides the frame and both hands' labels, and the cue brings back the left one
    // alone, so txtRight is not in the next list.
    PlayToTheCue(drawLeft);
    clickEach("counting", {form->txtLeft, form->txtInstruction, form->Label1});
    AdvanceMs(form->timImage->Interval());
    clickEach("answered", {form->txtTimeUp, form->txtLeft, form->txtInstruction, form->Label1});
    ClickOn(*form->imgLeft);
    ASSERT_TRUE(form->OptBox->Visible());
    clickEach("answered, framed", {form->txtTimeUp, form->txtLeft, form->Label1});
    // The same stage with the other side cued, so that the right label is clicked as a cue too.
    PlayToTheCue(drawRight);
    clickEach("counting on the right", {form->txtRight, form->txtInstruction});
}

// Builds its own clock, application and form in place of the fixture, with a fixed seed, so the
// count of left cues is the same on every run.
TEST(GameSides, BothSidesComeUpAboutHalfEach) {
    ui::VirtualClock clock;
    ui::TApplication app(clock, 12345);
    TprjBrizzam* form = nullptr;
    app.CreateForm(form);
    form->SetOuterWidth(1016);
    form->Activate();
    int left = 0;
    constexpr int rounds = 2000;
    for (int i = 0; i < rounds; ++i) {
        // Calls the button's handler directly, with no mouse or keyboard in between.
        form->btnStartClick(form->btnStart);
        // Moves just as far as the cue, which sets mySelect; the next press then cancels the
        // countdown, so no round waits for its answer.
        clock.Advance(std::chrono::milliseconds(1000), app.GetScheduler());
        left += form->mySelect == 1;
    }
    // Binomial(2000, 0.5): the standard deviation is about 22; allow five of them.
    EXPECT_NEAR(left, rounds / 2, 110);
}

}  // namespace
