// A click on any of the three pictures puts the yellow frame behind it, the logo's
// included: 270 wide from 10 left of the picture and 10 above it, and as deep as the
// picture stands low, so that the logo's frame reaches past the board's bottom.

#include <gtest/gtest.h>

#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using Activation = WindowFixture;

// The logo's frame: from 10 left of the logo, off the board, and 10 above it, 270
// wide; its bottom lies far below the board.
constexpr QRect logoFrame{scene::Logo.x() - 10, scene::Logo.y() - 10, 270, 1000};
// Where the logo's frame can show: the board's bottom-left corner, clear of the
// button, inside the board's outline.
constexpr QRect logoCorner{1, 560, 300, 159};

// What is wrong with the logo's frame in `shot`, if anything: its red rim along the
// top and down the right side to the board's bottom, no rim across (its bottom is
// below the board), yellow inside.
std::string LogoFrameFaults(const Shot& shot) {
    std::string faults;
    const auto red = shot.Bounds(logoCorner, scene::IsRed);
    if (!red) return " no red in the corner;";
    const int right = logoFrame.x() + logoFrame.width() - 1;
    if (std::abs(red->top() - logoFrame.top()) > 1) faults += " the top rim is not 10 above it;";
    if (std::abs(red->right() - right) > 1) faults += " the right rim is not 270 from its left;";
    if (red->left() > 1) faults += " the top rim does not reach the board's left edge;";
    if (red->bottom() < logoCorner.bottom()) faults += " the right rim stops above the bottom;";
    // Five rows of rim along the top, from the board's edge to the right rim.
    const int top = logoFrame.top();
    if (shot.Count({1, top, right, 5}, scene::IsRed) < 9 * right * 5 / 10) faults += " top rim;";
    // The right rim down to the last row, every row.
    int rimRows = 0;
    for (int y = top + 5; y <= logoCorner.bottom(); ++y) {
        const int n = shot.Count({right - 8, y, 9, 1}, scene::IsRed);
        rimRows += n >= 4 && n <= 6 ? 1 : 0;
    }
    if (rimRows < logoCorner.bottom() - top - 5) faults += " right rim;";
    // No rim across below the top one: the frame goes on below the board.
    for (int y = top + 8; y <= logoCorner.bottom(); ++y) {
        if (shot.Count({100, y, 100, 1}, scene::IsRed) > 0) {
            faults += " red across at row " + std::to_string(y) + ";";
            break;
        }
    }
    // Yellow between the logo and the right rim, down to the board's bottom edge.
    const QRect inside{scene::Logo.right() + 3, top + 7, right - 7 - scene::Logo.right() - 3,
                       logoCorner.bottom() - top - 7};
    if (shot.Count(inside, scene::IsYellow) < 99 * inside.width() * inside.height() / 100) {
        faults += " not yellow inside;";
    }
    if (shot.Count({right + 1, logoCorner.y(), logoCorner.right() - right, logoCorner.height()},
                   scene::IsRed) > 0) {
        faults += " red past its right rim;";
    }
    return faults;
}

TEST_F(Activation, AClickOnEachOfTheThreePicturesFramesIt) {
    RunningGame& game = StartGame();
    const auto [ready, start] = game.WaitForShot(5s, scene::PicturesAtStart);
    Save(start, "start");
    ASSERT_TRUE(ready) << "the scene was not drawn";
    ASSERT_TRUE(scene::AllWhite(start, {80, 560, 220, 150}) && !scene::ReadFrame(start))
        << "a frame or something else in the corner before any click";

    for (const QRect box : {scene::LeftPicture, scene::RightPicture}) {
        const QRect ink = scene::ReadPicture(start, box)->Ink;
        SCOPED_TRACE("the picture at " + std::to_string(box.x()));
        game.Click(ink.center());
        const auto [framed, shot] = game.WaitForShot(3s, [&](const Shot& s) {
            const auto frame = scene::ReadFrame(s);
            return frame && scene::FrameAround(s, *frame, ink);
        });
        Save(shot, "framed-" + std::to_string(box.x()));
        EXPECT_TRUE(framed) << "clicking the picture frames it";
        EXPECT_TRUE(scene::AllWhite(shot, {80, 600, 220, 110})) << "the logo's corner stays";
    }

    game.Click(scene::Logo.center());
    const auto [framed, shot] =
        game.WaitForShot(3s, [](const Shot& s) { return LogoFrameFaults(s).empty(); });
    Save(shot, "framed-logo");
    EXPECT_EQ(LogoFrameFaults(shot), "") << "clicking the logo frames it";
    EXPECT_FALSE(scene::ReadFrame(shot)) << "the frame left the hand pictures";
    EXPECT_TRUE(scene::PicturesAtStart(shot)) << "the hand pictures stay as they were";
    EXPECT_GT(shot.Count(scene::Logo.adjusted(10, 10, -10, -10), scene::IsNotWhite), 1500)
        << "the logo stands in front of its frame";
}

}  // namespace
}  // namespace window_test
