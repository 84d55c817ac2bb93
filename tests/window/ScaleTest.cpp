// The window on screens of every size and scale: where the design at the desktop's
// scale does not fit the work area, the whole scene is drawn smaller until the framed
// window does, and it still plays as designed. The same desktops serve the Windows
// program under Wine, whose prefix is set to the desktop's scale.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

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

// Where a picture file's ink lies once drawn as large as fits its design `box`, centred,
// at `scale`, and how large one of the file's pixels is drawn; nothing when the file
// holds no ink. Ink is what does not stay white over the white board.
struct PictureInk {
    QRectF Ink;
    double PixelSize = 0;
};

std::optional<PictureInk> InkDrawn(const char* file, QRect box, double scale) {
    const QImage picture = QImage(QString(PELORIN_PICTURES "/") + file)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return std::nullopt;
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            const int white = 255 - qAlpha(c);  // premultiplied: over white, add this
            if (scene::IsWhite(qRgb(qRed(c) + white, qGreen(c) + white, qBlue(c) + white))) {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) return std::nullopt;
    const double fit = std::min(box.width() / static_cast<double>(picture.width()),
                                box.height() / static_cast<double>(picture.height()));
    const double x = box.x() + (box.width() - picture.width() * fit) / 2;
    const double y = box.y() + (box.height() - picture.height() * fit) / 2;
    return PictureInk{QRectF((x + left * fit) * scale, (y + top * fit) * scale,
                             (right + 1 - left) * fit * scale, (bottom + 1 - top) * fit * scale),
                      fit * scale};
}

// A side's half of the label rows, clear of the board's edge at any scale.
QRect Half(Side side, double scale) {
    const QRect design = side == Side::Left ? QRect{1, 402, 499, 70} : QRect{500, 402, 499, 70};
    return Drawn(design, scale).adjusted(2, 0, -2, 0);
}

// Where the pie's quarter wedge at start lies, and how large it is: from its centre to
// its rim, 62.5 DP each way, with half its one-DP outline around.
QRect PieArea(double scale) { return Drawn({795, 545, 135, 72}, scale); }
double WedgeSize(double scale) { return 63 * scale; }

// Whether two shots show the same picture over `area`: the same pixels, but for the
// least bits of smoothing, which a repaint of a part may round otherwise than one of
// the whole.
bool Alike(const Shot& a, const Shot& b, QRect area) {
    constexpr int rounding = 2;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.At(x, y), q = b.At(x, y);
            if (std::abs(qRed(p) - qRed(q)) > rounding ||
                std::abs(qGreen(p) - qGreen(q)) > rounding ||
                std::abs(qBlue(p) - qBlue(q)) > rounding) {
                return false;
            }
        }
    }
    return true;
}

// The start scene, drawn at `scale`: the pie's wedge its size there, both hand labels.
bool StartDrawnAt(const Shot& shot, double scale) {
    const auto ink = shot.Bounds(PieArea(scale), scene::IsNotWhite);
    const double wedge = WedgeSize(scale);
    return ink && std::abs(ink->width() - wedge) <= 2 && std::abs(ink->height() - wedge) <= 2 &&
           InkMiddle(shot, Half(Side::Left, scale)) && InkMiddle(shot, Half(Side::Right, scale));
}

// The scale a shot's scene is drawn at, to within a pixel over the whole width.
double ScaleOf(const Shot& shot) { return shot.Client().width() / 1000.0; }

// The start scene once the window has settled on the work area: a program may show its
// window at the desktop's scale first and shrink it once it knows its frame.
std::pair<bool, Shot> SettledStart(RunningGame& game, QRect work) {
    return game.WaitForShot(5s, [&](const Shot& shot) {
        return work.contains(shot.Client()) && StartDrawnAt(shot, ScaleOf(shot));
    });
}

TEST_P(Scale, TheWholeWindowFitsAndPlaysAtTheFittedScale) {
    RunningGame& game = StartGame();
    const QRect work = TheDesktop().WorkArea();
    const auto [settled, start] = SettledStart(game, work);
    Save(start, "start");
    const int dpi = GetParam().desktop.Dpi;
    // The frame the program measures itself with: the window manager's, unless its
    // platform counts one of its own, as Wine does whatever the window manager draws.
    auto extents = TheLauncher().PlatformFrame(TheDesktop().Setup());
    if (extents.empty()) extents = TheDesktop().FrameExtents(game.Client());
    ASSERT_EQ(extents.size(), 4u);
    const auto client = game.ClientRect();
    const auto frame = game.FrameRect();
    ASSERT_TRUE(client && frame);

    // The scale the desktop asks for, and the share of it the design can have so that
    // client and frame fit the work area, worked out as a person would with a ruler.
    const double s = dpi / 96.0;
    const double roomWidth = work.width() - extents[0] - extents[1];
    const double roomHeight = work.height() - extents[2] - extents[3];
    const double f = std::min({1.0, roomWidth / (1000 * s), roomHeight / (720 * s)});
    std::printf("scale %.3f, fitted %.4f: %.4f device pixels per DP; client %dx%d in %dx%d\n", s, f,
                s * f, client->width(), client->height(), work.width(), work.height());

    EXPECT_TRUE(work.contains(*frame)) << "frame " << ::testing::PrintToString(*frame)
                                       << " in work area " << ::testing::PrintToString(work);
    EXPECT_TRUE(work.contains(*client)) << "client " << ::testing::PrintToString(*client)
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
    // The scale the program draws with.
    const double e = client->width() / 1000.0;
    EXPECT_EQ(start.Client().size(), client->size()) << "the window changed size after the start";

    const auto wedgeInk = start.Bounds(PieArea(e), scene::IsNotWhite);
    const double wedge = WedgeSize(e);
    ASSERT_TRUE(wedgeInk) << "no pie drawn";
    EXPECT_TRUE(settled) << "the pie's wedge is drawn " << wedgeInk->width() << "x"
                         << wedgeInk->height() << " px, not about " << wedge
                         << " square, or the client " << ::testing::PrintToString(start.Client())
                         << " is not on the work area";
    // The hand pictures too: their ink as large as the drawing holds it, fitted to their
    // boxes at that scale. The finest rendering tells where the drawing's ink lies; the
    // program may draw from the coarsest.
    for (const auto& [name, box] : {std::pair{"LeftHandUp", scene::LeftPicture},
                                    std::pair{"RightHandUp", scene::RightPicture}}) {
        SCOPED_TRACE(name);
        const auto expected = InkDrawn((std::string(name) + "@2x.png").c_str(), box, e);
        const auto coarse = InkDrawn((std::string(name) + ".png").c_str(), box, e);
        ASSERT_TRUE(expected && coarse) << "no ink in the renderings of " << name;
        const auto ink = start.Bounds(Drawn(box, e).adjusted(-2, -2, 2, 2), scene::IsNotWhite);
        ASSERT_TRUE(ink) << "no picture drawn";
        const QRectF& inked = expected->Ink;
        std::printf("%s: ink %dx%d px, expected %.1fx%.1f\n", name, ink->width(), ink->height(),
                    inked.width(), inked.height());
        // Scaling blends each edge with its neighbours: ink spreads out or fades by up
        // to one of the rendering's pixels either side, and at least one of the screen's.
        const double edges = 2 * std::max(coarse->PixelSize, 1.0);
        EXPECT_NEAR(ink->width(), inked.width(), edges);
        EXPECT_NEAR(ink->height(), inked.height(), edges);
    }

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

// The user's drag still only adds white board at the scale the scene has: everything
// the design drew stays pixel for pixel, and the board's edge moves out with the window.
TEST_P(Scale, AWiderWindowAddsWhiteBoardAtTheSameScale) {
    RunningGame& game = StartGame();
    const auto [ready, before] = SettledStart(game, TheDesktop().WorkArea());
    Save(before, "before-resize");
    ASSERT_TRUE(ready) << "the start scene was not drawn on the work area at its client's scale";
    const QRect client = before.Client();
    const double e = ScaleOf(before);

    const QSize larger(client.width() + 120, client.height());
    ASSERT_TRUE(game.Resize(larger));
    // Up to the board's right edge as it stood, short of the pixel it may share: the
    // edge moves out.
    const QRect design(QPoint(0, 0),
                       QPoint(static_cast<int>(std::floor(999 * e)) - 1, client.height() - 1));
    const int rim = static_cast<int>(std::ceil(e)) + 1;
    const QRect added(QPoint(design.right() + 1, rim),
                      QPoint(larger.width() - 1 - rim, larger.height() - 1 - rim));
    const QRect rightEdge(larger.width() - rim, rim, rim, larger.height() - 2 * rim);
    auto faults = [&](const Shot& s) {
        std::string found;
        if (s.Client().size() != larger) found += " size;";
        if (!Alike(s, before, design)) found += " the design's pixels changed;";
        if (!scene::AllWhite(s, added)) found += " the added board is not white;";
        // Dark but maybe not black where the edge straddles two pixels.
        const auto edge = s.Bounds(rightEdge, scene::IsNotWhite);
        if (!edge || edge->height() != rightEdge.height()) found += " no right edge;";
        return found;
    };
    const auto [grown, after] =
        game.WaitForShot(5s, [&](const Shot& s) { return faults(s).empty(); });
    Save(after, "after-resize");
    EXPECT_EQ(faults(after), "") << "the board did not grow at " << e << " pixels per DP";
}

INSTANTIATE_TEST_SUITE_P(Desktops, Scale, ::testing::ValuesIn(settings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window_test
