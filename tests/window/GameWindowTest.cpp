// The window itself: its caption, size, place and window-manager hints, how the
// board takes a resize, and how closing it ends the program.

#include <gtest/gtest.h>

#include <cstdio>

#include "Scene.h"
#include "Timing.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using GameWindow = WindowFixture;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long hasFunctions = 1, hasDecorations = 2;
constexpr long functionAll = 1, functionResize = 2, functionMove = 4, functionMinimize = 8,
               functionMaximize = 16, functionClose = 32;
constexpr long decorAll = 1, decorResizeHandles = 4, decorTitle = 8, decorMinimize = 32,
               decorMaximize = 64;

// A bit of the hints means "all but these" when the ALL bit is set.
bool Allowed(long field, long all, long bit) {
    return (field & all) ? !(field & bit) : (field & bit) != 0;
}

TEST_F(GameWindow, HasItsCaptionSizeAndPlaceAndForbidsMinimiseAndMaximise) {
    RunningGame& game = StartGame();
    XConnection& x = TheDesktop().X();
    Save(game.Take(), "started");

    const auto caption = x.Raw(game.Client(), "_NET_WM_NAME");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Type, "UTF8_STRING");
    EXPECT_EQ(caption->Data, scene::Caption) << "with an ideographic space";

    const auto client = game.ClientRect();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->size(), scene::Client);

    // The frame's outer rectangle, as the program's platform reports it, is centred on
    // the work area, which the panels keep apart from the screen's middle.
    const QRect work = TheDesktop().WorkArea();
    const auto managed = game.FrameRect();
    ASSERT_TRUE(managed);
    EXPECT_GT(managed->width(), client->width()) << "framed by the window manager";
    const auto frame = game.PlatformRect();
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->x() + frame->width() / 2.0, work.x() + work.width() / 2.0, 1.0)
        << "frame " << frame->x() << "," << frame->y() << " " << frame->width() << "x"
        << frame->height() << " in work area " << work.x() << "," << work.y() << " " << work.width()
        << "x" << work.height();
    EXPECT_NEAR(frame->y() + frame->height() / 2.0, work.y() + work.height() / 2.0, 1.0);

    const auto hints = x.Longs(game.Client(), "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3u);
    ASSERT_TRUE(hints[0] & hasFunctions);
    ASSERT_TRUE(hints[0] & hasDecorations);
    const long functions = hints[1], decorations = hints[2];
    EXPECT_FALSE(Allowed(functions, functionAll, functionMinimize));
    EXPECT_FALSE(Allowed(functions, functionAll, functionMaximize));
    EXPECT_TRUE(Allowed(functions, functionAll, functionResize));
    EXPECT_TRUE(Allowed(functions, functionAll, functionMove));
    EXPECT_TRUE(Allowed(functions, functionAll, functionClose));
    EXPECT_FALSE(Allowed(decorations, decorAll, decorMinimize));
    EXPECT_FALSE(Allowed(decorations, decorAll, decorMaximize));
    EXPECT_TRUE(Allowed(decorations, decorAll, decorResizeHandles));
    EXPECT_TRUE(Allowed(decorations, decorAll, decorTitle));
}

TEST_F(GameWindow, ResizeGrowsTheBoardAndLeavesEverythingWhereItWas) {
    RunningGame& game = StartGame();
    const auto [ready, before] = game.WaitForShot(std::chrono::seconds(5), [](const Shot& s) {
        return scene::PicturesAtStart(s) && scene::ReadPie(s).FirstQuarterOnly();
    });
    Save(before, "before-resize");
    ASSERT_TRUE(ready) << "the scene was not drawn";
    ASSERT_EQ(before.Client().size(), scene::Client);

    const QSize larger(1150, 820);
    ASSERT_TRUE(game.Resize(larger));
    // Whatever the design drew stays pixel for pixel; the rest is new, white board
    // inside a black edge that moved out with the window.
    auto designUnchanged = [&](const Shot& s) {
        return scene::SamePixels(s, before, {1, 1, 998, 718});
    };
    // What is wrong with the grown board, if anything.
    auto boardFaults = [&](const Shot& s) {
        const int w = larger.width(), h = larger.height();
        std::string faults;
        if (s.Client().size() != larger) faults += " size;";
        if (!scene::AllWhite(s, {999, 1, w - 1000, h - 2})) faults += " new columns not white;";
        if (!scene::AllWhite(s, {80, 719, w - 81, h - 720})) faults += " new rows not white;";
        // The edge's corners are anti-aliased, and the logo stands over its bottom.
        if (s.Count({w - 1, 1, 1, h - 2}, scene::IsBlack) != h - 2) faults += " no right edge;";
        if (s.Count({80, h - 1, w - 81, 1}, scene::IsBlack) != w - 81) faults += " no bottom edge;";
        if (s.Count({1, 0, w - 2, 1}, scene::IsBlack) != w - 2) faults += " no top edge;";
        return faults;
    };
    const auto [grown, after] = game.WaitForShot(std::chrono::seconds(5), [&](const Shot& s) {
        return boardFaults(s).empty() && designUnchanged(s);
    });
    Save(after, "after-resize");
    EXPECT_EQ(boardFaults(after), "") << "the white board did not fill the larger window";
    EXPECT_TRUE(designUnchanged(after)) << "something of the design moved or changed";

    ASSERT_TRUE(game.Resize(scene::Client));
    const auto [back, restored] = game.WaitForShot(std::chrono::seconds(5), [&](const Shot& s) {
        return s.Client().size() == scene::Client &&
               scene::SamePixels(s, before, {{0, 0}, scene::Client});
    });
    Save(restored, "resized-back");
    EXPECT_TRUE(back) << "back at its own size, the window looks as it did at first";
}

// The close button, through the window manager; no prompt, nothing to answer: the
// program ends at once, with exit code 0, and its window goes with it.
void CloseEndsTheProgram(Desktop& desktop, RunningGame& game, const char* when) {
    const auto asked = Clock::now();
    Allowance allowance(asked, ExitMargin);
    game.Close();
    const auto status = game.Process().WaitExit(10s);
    const auto ended = Clock::now();
    ASSERT_TRUE(status) << "still running 10 s after its window was closed";
    std::printf("Closed %s: ended %ld ms after the request\n", when, Ms(ended - asked));
    EXPECT_TRUE(ended <= allowance.Ends())
        << "the program took too long to end: " << Ms(ended - asked)
        << " ms after the request, when a plain timer of " << ExitMargin.count()
        << " ms started with it went off after " << Ms(allowance.Ends() - asked) << " ms";
    EXPECT_TRUE(status->Exited) << "killed by signal " << status->Signal;
    EXPECT_EQ(status->Code, 0);
    // The server takes the window down once it sees the program's connection close.
    EXPECT_TRUE(WaitUntil(5s, [&] { return !desktop.X().Exists(game.Client()); }))
        << "the window outlived the program";
}

TEST_F(GameWindow, ClosingItAtTheStartSceneEndsTheProgramAtOnceWithExitCodeZero) {
    RunningGame& game = StartGame();
    const auto [ready, shot] = game.WaitForShot(5s, [](const Shot& s) {
        return scene::PicturesAtStart(s) && scene::ReadPie(s).FirstQuarterOnly();
    });
    Save(shot, "before-close");
    ASSERT_TRUE(ready) << "the scene was not drawn";
    CloseEndsTheProgram(TheDesktop(), game, "at the start scene");
}

TEST_F(GameWindow, ClosingItDuringACountdownEndsTheProgramAtOnceWithExitCodeZero) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";

    // Counting down: a cue up, the pie part filled, no answer yet.
    game.Click(scene::StartButton.center());
    const auto [counting, shot] = game.WaitForShot(5s, [](const Shot& s) {
        const scene::PieQuarters pie = scene::ReadPie(s);
        return scene::ReadCue(s) && scene::TimeUpHidden(s) && pie.Filled[0] && !pie.Full() &&
               scene::AllWhite(s, scene::PictureRows);
    });
    Save(shot, "counting-down");
    ASSERT_TRUE(counting) << "no countdown came after Start";
    CloseEndsTheProgram(TheDesktop(), game, "during the countdown");
}

}  // namespace
}  // namespace window_test
