// The scene as the program first shows it, read part by part off the screen.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>

#include "../ui/PictureMatch.h"
#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using StartScene = WindowFixture;

TEST_F(StartScene, ShowsEveryPartOfTheBoardAndNothingOfARound) {
    RunningGame& game = StartGame();
    const auto client = game.ClientRect();
    ASSERT_TRUE(client);
    EXPECT_EQ(client->size(), scene::Client);

    // The wait only finds the first complete paint; the checks below read that shot.
    const auto [ready, shot] = game.WaitForShot(30s, [](const Shot& s) {
        return scene::PicturesAtStart(s) && scene::ReadPie(s).FirstQuarterOnly();
    });
    Save(shot, "start");
    ASSERT_TRUE(ready) << "the scene was not drawn";

    const int w = scene::Client.width(), h = scene::Client.height();
    // The board's black outline: every pixel of its edges, but where the logo stands
    // over the bottom one; its corners are black but for the Qt painter's smoothing.
    EXPECT_EQ(shot.Count({1, 0, w - 2, 1}, scene::IsBlack), w - 2) << "the top edge";
    EXPECT_EQ(shot.Count({80, h - 1, w - 81, 1}, scene::IsBlack), w - 81) << "the bottom edge";
    EXPECT_EQ(shot.Count({0, 1, 1, h - 2}, scene::IsBlack), h - 2) << "the left edge";
    EXPECT_EQ(shot.Count({w - 1, 1, 1, h - 2}, scene::IsBlack), h - 2) << "the right edge";
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        const QRgb c = shot.At(corner.x(), corner.y());
        EXPECT_TRUE(qRed(c) <= 0x40 && qGreen(c) <= 0x40 && qBlue(c) <= 0x40)
            << "the outline's corner at " << corner.x() << "," << corner.y();
    }
    EXPECT_TRUE(scene::IsWhite(shot.At(500, 300)) && scene::IsWhite(shot.At(20, 300)))
        << "the board is white";

    const scene::PieQuarters pie = scene::ReadPieByArea(shot);
    EXPECT_TRUE(pie.FirstQuarterOnly()) << "the pie shows its first quarter, and only that";
    EXPECT_GT(shot.Count(scene::Pie, scene::IsSkyBlue), 50) << "the pie's sky-blue outline";
    EXPECT_GT(shot.Count(scene::TimerLabel, scene::IsSkyBlue), 50) << "the timer's label";

    struct Inked {
        const char* Name;
        QRect Box;
    };
    for (const Inked& part :
         {Inked{"left picture", scene::LeftPicture}, Inked{"right picture", scene::RightPicture}}) {
        EXPECT_GT(shot.Count(part.Box, scene::IsNotWhite),
                  part.Box.width() * part.Box.height() * 15 / 100)
            << "the " << part.Name << " is missing";
    }
    // The logo is its picture, fitted to its box and centred: compared with the file,
    // inside the board's outline, which it stands over.
    const QImage logo(QStringLiteral(PELORIN_PICTURES "/Logo@2x.png"));
    ASSERT_FALSE(logo.isNull()) << "no " PELORIN_PICTURES "/Logo@2x.png";
    const auto drawn = picture_match::Draw(logo, scene::Logo, 1, qRgb(255, 255, 255));
    const QRect logoArea(scene::Logo.topLeft(), QPoint(scene::Logo.right(), h - 2));
    const auto logoSeen = picture_match::Compare(
        drawn, [&](int x, int y) { return shot.At(x, y); }, qRgb(255, 255, 255), logoArea);
    std::printf("logo: %.2f from its picture, %.2f from it moved\n", logoSeen.Difference,
                logoSeen.Moved);
    EXPECT_TRUE(logoSeen.Holds(picture_match::tolerance))
        << "the logo differs from its picture by " << logoSeen.Difference
        << ", from the picture moved by " << logoSeen.Moved;
    const QRect labels = scene::LabelRows;
    const QRect leftHalf(labels.x(), labels.y(), labels.width() / 2, labels.height());
    const QRect rightHalf = leftHalf.translated(labels.width() / 2, 0);
    EXPECT_GT(shot.Count(leftHalf, scene::IsNavy), 300) << "the left hand's navy label";
    EXPECT_GT(shot.Count(rightHalf, scene::IsNavy), 300) << "the right hand's navy label";
    EXPECT_GT(shot.Count(scene::Instruction, scene::IsNavy), 300) << "the navy heading";
    EXPECT_GT(shot.Count(scene::StartButton, scene::IsBlack), 500) << "the start button's text";

    EXPECT_TRUE(scene::TimeUpHidden(shot)) << "no \"Time Up\" at the start";
    EXPECT_FALSE(scene::ReadFrame(shot)) << "no frame at the start";
}

}  // namespace
}  // namespace window_test
