// The window a presentation ends in is the one it began from: after the user dragged it
// to a board of their own, the stage still shows the design's whole client area, and
// the return brings back that board, its frame, its caption and its place.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>

#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

bool IsGrey(QRgb c) {
    return std::abs(qRed(c) - 0x70) <= 2 && std::abs(qGreen(c) - 0x70) <= 2 &&
           std::abs(qBlue(c) - 0x70) <= 2;
}

// The board drawn whole over `box` at `scale`: white a few DP inside each of its edges,
// its rim on the edge pixels themselves. A board left at another size, or a stage left
// standing in the window, has ink, grey or white where these look.
std::string BoardFaults(const Shot& shot, QRect box, double scale) {
    std::string faults;
    const int in = static_cast<int>(std::ceil(3 * scale)) + 1;
    // Rows and columns that only the board's white crosses near its edges.
    const int row = box.top() + box.height() * 500 / 720;
    const int column = box.left() + box.width() * 3 / 20;
    const QPoint inside[] = {{box.left() + in, row},
                             {box.right() - in, row},
                             {column, box.top() + in},
                             {box.center().x(), box.bottom() - in}};
    for (const QPoint at : inside) {
        if (!scene::IsWhite(shot.At(at.x(), at.y()))) faults += " no white inside an edge;";
    }
    const QPoint rim[] = {{box.left(), row},
                          {box.right(), row},
                          {column, box.top()},
                          {box.center().x(), box.bottom()}};
    for (const QPoint at : rim) {
        const QRgb c = shot.At(at.x(), at.y());
        if (scene::IsWhite(c) || IsGrey(c)) faults += " no rim on an edge;";
    }
    return faults;
}

// The stage of a shot, brought to the design's pixels for the scene's readers.
Shot Stage(const Shot& shot, QRect box) {
    QImage stage(box.size(), QImage::Format_RGB32);
    for (int y = 0; y < stage.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(stage.scanLine(y));
        for (int x = 0; x < stage.width(); ++x) line[x] = shot.At(box.x() + x, box.y() + y);
    }
    if (stage.size() != scene::Client) {
        stage = stage.scaled(scene::Client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {stage, {0, 0}, {{0, 0}, scene::Client}, shot.Taken()};
}

// A laptop's screen with a panel along the bottom, and a frame wide enough that the
// window's outer size stands well apart from its client's.
class PresentationReturn : public WindowFixture {
protected:
    [[nodiscard]] DesktopSetup Setup() const override {
        return {.Screen = {1920, 1080},
                .TopPanel = 0,
                .LeftPanel = 0,
                .BottomPanel = 40,
                .FrameBorder = 48};
    }
};

TEST_F(PresentationReturn, TheUsersBoardFrameAndCaptionComeBack) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "no start scene";
    const QSize board(1100, 760);
    ASSERT_TRUE(game.Resize(board)) << "the window was not resized";
    const QRect boardBox({0, 0}, board);
    const auto [resized, before] = game.WaitForShot(5s, [&](const Shot& s) {
        return s.Client().size() == board && BoardFaults(s, boardBox, 1).empty() &&
               scene::PicturesAtStart(s);
    });
    Save(before, "resized");
    ASSERT_TRUE(resized) << "the board was not drawn at its new size:"
                         << BoardFaults(before, boardBox, 1);
    const auto client = game.ClientRect();
    const auto frame = game.FrameRect();
    ASSERT_TRUE(client && frame);
    ASSERT_NE(client, frame) << "no frame around the window: the test shows nothing";

    // The design's 1000 × 720 DP at 1.5 pixels each, in the middle: not the user's board.
    const QRect stage(210, 0, 1500, 1080);
    game.Tap("F11");
    const auto [shown, onStage] = game.WaitForShot(5s, [&](const Shot& s) {
        return s.Client() == QRect(0, 0, 1920, 1080) && IsGrey(s.At(100, 540)) &&
               IsGrey(s.At(1820, 540)) && BoardFaults(s, stage, 1.5).empty() &&
               scene::PicturesAtStart(Stage(s, stage));
    });
    Save(onStage, "stage");
    ASSERT_TRUE(shown) << "F11 did not show the design's stage on the whole screen:"
                       << BoardFaults(onStage, stage, 1.5);

    game.Tap("Escape");
    const auto [back, window] = game.WaitForShot(5s, [&](const Shot& s) {
        return game.ClientRect() == client && game.FrameRect() == frame &&
               BoardFaults(s, boardBox, 1).empty() && scene::PicturesAtStart(s);
    });
    Save(window, "back");
    EXPECT_TRUE(back) << "Escape brought the window back at "
                      << ::testing::PrintToString(game.ClientRect()) << " in "
                      << ::testing::PrintToString(game.FrameRect()) << ", not at "
                      << ::testing::PrintToString(*client) << " in "
                      << ::testing::PrintToString(*frame) << ";"
                      << BoardFaults(window, boardBox, 1);
    const auto caption = TheDesktop().X().Raw(game.Client(), "_NET_WM_NAME");
    EXPECT_TRUE(caption && caption->Data == scene::Caption) << "the caption changed";
    EXPECT_TRUE(game.Ping()) << "the program does not answer";
}

}  // namespace
}  // namespace window_test
