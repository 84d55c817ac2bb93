// The window on screens of every size and scale: where the design at the desktop's
// scale does not fit the work area, the whole scene is drawn smaller until the framed
// window does, and it still plays as designed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using scene::Side;

struct ScaleSetting {
    const char* name;
    DesktopSetup desktop;
};

void PrintTo(const ScaleSetting& setting, std::ostream* out) { *out << setting.name; }

// Desktops where the design does not fit, and one where it fits at twice its size.
const ScaleSetting settings[] = {
    {"FullHdLaptopAt150",
     {.Screen = {1920, 1080}, .TopPanel = 0, .LeftPanel = 0, .BottomPanel = 40, .Dpi = 144}},
    {"ProjectorAt100", {.Screen = {1280, 720}, .TopPanel = 0, .LeftPanel = 0, .Dpi = 96}},
    {"Wxga125", {.Screen = {1366, 768}, .TopPanel = 0, .LeftPanel = 0, .Dpi = 120}},
    {"UhdAt200", {.Screen = {3840, 2160}, .TopPanel = 0, .LeftPanel = 0, .Dpi = 192}},
};

class Scale : public WindowFixture, public ::testing::WithParamInterface<ScaleSetting> {
protected:
    [[nodiscard]] DesktopSetup Setup() const override { return GetParam().desktop; }
};

// A design rectangle where it is drawn at `scale` device pixels per DP.
QRect Drawn(QRect design, double scale) {
    const auto at = [scale](int dp) { return static_cast<int>(std::lround(dp * scale)); };
    return QRect(QPoint(at(design.left()), at(design.top())),
                 QPoint(at(design.right() + 1) - 1, at(design.bottom() + 1) - 1));
}

// The middle of the navy ink's extent across `area`.
std::optional<double> InkMiddle(const Shot& shot, QRect area) {
    const auto ink = shot.Bounds(area, scene::IsNavy);
    if (!ink) return std::nullopt;
    return (ink->left() + ink->right()) / 2.0;
}

int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

// Steps of more than half the range from a pixel to its right or lower neighbour in
// `area`: the outlines' edges of a picture, where a sharp one turns from paper to ink
// at once and one enlarged from fewer pixels takes two or three.
int HardSteps(const Shot& shot, QRect area) {
    constexpr int half = 128;
    int steps = 0;
    for (int y = area.top(); y < area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            const int here = Luma(shot.At(x, y));
            steps += std::abs(here - Luma(shot.At(x + 1, y))) > half;
            steps += std::abs(here - Luma(shot.At(x, y + 1))) > half;
        }
    }
    return steps;
}

// A side's half of the label rows, clear of the board's edge at any scale.
QRect Half(Side side, double scale) {
    const QRect design = side == Side::Left ? QRect{1, 402, 499, 70} : QRect{500, 402, 499, 70};
    return Drawn(design, scale).adjusted(2, 0, -2, 0);
}

TEST_P(Scale, TheWholeWindowFitsAndPlaysAtTheFittedScale) {
    RunningGame& game = StartGame();
    const QRect work = TheDesktop().WorkArea();
    const auto extents = TheDesktop().FrameExtents(game.Client());
    ASSERT_EQ(extents.size(), 4u);
    const auto client = game.ClientRect();
    const auto frame = game.FrameRect();
    ASSERT_TRUE(client && frame);

    // The scale the desktop asks for, and the share of it the design can have so that
    // client and frame fit the work area, worked out as a person would with a ruler.
    const double s = GetParam().desktop.Dpi / 96.0;
    const double roomWidth = work.width() - extents[0] - extents[1];
    const double roomHeight = work.height() - extents[2] - extents[3];
    const double f = std::min({1.0, roomWidth / (1000 * s), roomHeight / (720 * s)});
    std::printf("scale %.3f, fitted %.4f: %.4f device pixels per DP; client %dx%d in %dx%d\n", s, f,
                s * f, client->width(), client->height(), work.width(), work.height());

    EXPECT_TRUE(work.contains(*frame)) << "frame " << ::testing::PrintToString(*frame)
                                       << " in work area " << ::testing::PrintToString(work);
    if (f == 1) {
        EXPECT_EQ(client->size(), QSize(static_cast<int>(1000 * s), static_cast<int>(720 * s)));
    } else {
        // As large as fits, give or take the program's own pixels (Qt's are s of the
        // screen's) and the frame's margins, which reach it rounded to them.
        const double slack = 2 + 2 * s;
        EXPECT_NEAR(client->width(), 1000 * s * f, slack);
        EXPECT_NEAR(client->height(), 720 * s * f, slack);
    }
    // The scale the program draws with, to within a pixel over the whole width.
    const double e = client->width() / 1000.0;

    // Drawn at that scale: the pie's quarter wedge at start, from its centre to its
    // rim, 62.5 DP each way, with half its one-DP outline around.
    const QRect pieArea = Drawn({795, 545, 135, 72}, e);
    const double wedge = 63 * e;
    const auto [drawn, start] = game.WaitForShot(5s, [&](const Shot& shot) {
        const auto ink = shot.Bounds(pieArea, scene::IsNotWhite);
        return ink && std::abs(ink->width() - wedge) <= 2 && std::abs(ink->height() - wedge) <= 2 &&
               InkMiddle(shot, Half(Side::Left, e)) && InkMiddle(shot, Half(Side::Right, e));
    });
    Save(start, "start");
    const auto wedgeInk = start.Bounds(pieArea, scene::IsNotWhite);
    ASSERT_TRUE(wedgeInk) << "no pie drawn";
    EXPECT_TRUE(drawn) << "the pie's wedge is drawn " << wedgeInk->width() << "x"
                       << wedgeInk->height() << " px, not about " << wedge << " square";

    // The hands' outlines are sharp at the scale they are drawn with: about 780 hard
    // steps per device pixel per DP in the left one, from a rendering with the pixels
    // it needs. Enlarged twice from the 250 pixels of one DP each, it has none.
    const int steps = HardSteps(start, Drawn(scene::LeftPicture, e));
    std::printf("left hand: %d hard steps at %.3f device pixels per DP\n", steps, e);
    if (e >= 1.75) {
        EXPECT_GT(steps, 600 * e) << "the left hand's outlines are blurred";
    }

    // The step of a cue, from the outer width the window system reports in DP.
    const int outerDp = static_cast<int>(
        std::lround((client->width() + static_cast<double>(extents[0] + extents[1])) / e));
    const double midLeft = (outerDp - 250) / 2.0;
    const double gap[2] = {std::abs(50 - midLeft) / 8, std::abs(midLeft - 700) / 8};
    std::printf("outer width %d DP: midLeft %.3f, steps %.3f and %.3f\n", outerDp, midLeft, gap[0],
                gap[1]);

    // Start, where it is drawn, plays a round: the board clears and a cue comes.
    const QRect labelRows = Drawn(scene::LabelRows, e).adjusted(2, 0, -2, 0);
    game.Click(Drawn(scene::StartButton, e).center());
    ASSERT_TRUE(
        game.WaitForShot(3s, [&](const Shot& s) { return scene::AllWhite(s, labelRows); }).first)
        << "a click on Start, where it is drawn, did not start a round";
    const auto [cued, cue] =
        game.WaitForShot(5s, [&](const Shot& s) { return s.Bounds(labelRows, scene::IsNavy); });
    Save(cue, "cue");
    ASSERT_TRUE(cued) << "no cue came after Start";
    const double cueMiddle = *InkMiddle(cue, labelRows);
    const Side side = cueMiddle < 500 * e ? Side::Left : Side::Right;
    const double startMiddle = *InkMiddle(
        start, Drawn(side == Side::Left ? QRect{1, 402, 499, 70} : QRect{500, 402, 499, 70}, e));
    const double expected = (side == Side::Left ? gap[0] : -gap[1]) * e;
    // The cue's ink and the hand label's are centred in the same box, but not quite
    // alike, and text lands on fractions of a pixel.
    EXPECT_NEAR(cueMiddle - startMiddle, expected, 1.5 * std::max(e, 1.0))
        << scene::Name(side) << " cue; a step of " << (side == Side::Left ? gap[0] : gap[1])
        << " DP";
}

INSTANTIATE_TEST_SUITE_P(Desktops, Scale, ::testing::ValuesIn(settings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window_test
