// The cues as a player sees them: how far a cued label steps towards the middle,
// measured against the frame the window manager really draws, and which side is cued
// from one launch to the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scene.h"
#include "Seed.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using scene::Side;

// A cue as one press of Start brought it up.
struct SeenCue {
    Shot At;
    scene::Cue Cue;
};

// Presses Start and waits for the cue this press brings: the board clears first, so a
// cue still standing from the last round is never taken for the new one.
std::optional<SeenCue> PressForCue(RunningGame& game) {
    game.Click(scene::StartButton.center());
    const bool cleared =
        game.WaitForShot(3s, [](const Shot& s) { return scene::AllWhite(s, scene::LabelRows); })
            .first;
    EXPECT_TRUE(cleared) << "Start did not clear the cue labels";
    if (!cleared) return std::nullopt;
    auto [cued, shot] = game.WaitForShot(5s, [](const Shot& s) { return scene::ReadCue(s); });
    EXPECT_TRUE(cued) << "no cue came after Start";
    if (!cued) return std::nullopt;
    const scene::Cue cue = *scene::ReadCue(shot);
    return SeenCue{std::move(shot), cue};
}

// The steps of the cue labels in a window `outerWidth` wide, worked out as a person
// would from the game's rules: the middle place of a picture-wide object, and an
// eighth of each picture's distance to it as the step of that side's label.
class Steps {
public:
    explicit Steps(int outerWidth) {
        midLeft_ = (outerWidth - pictureWidth) / 2;
        gapLeft_ = std::abs(designLeftPicture - midLeft_) / 8;
        gapRight_ = std::abs(midLeft_ - designRightPicture) / 8;
    }

    // Where a side's label stands after `cues` cues on that side: a step towards the
    // middle each time, never past it.
    [[nodiscard]] double Label(Side side, int cues) const {
        double x = DesignLabel(side);
        for (int i = 0; i < cues; ++i) {
            x = side == Side::Left ? std::min(x + gapLeft_, midLeft_)
                                   : std::max(x - gapRight_, midLeft_);
        }
        return x;
    }

    [[nodiscard]] static double DesignLabel(Side side) {
        return side == Side::Left ? designLeftLabel : designRightLabel;
    }
    [[nodiscard]] static double DesignPicture(Side side) {
        return side == Side::Left ? designLeftPicture : designRightPicture;
    }

    [[nodiscard]] std::string Describe() const {
        char text[96];
        std::snprintf(text, sizeof text, "midLeft %.3f, gapLeft %.3f, gapRight %.3f", midLeft_,
                      gapLeft_, gapRight_);
        return text;
    }

private:
    static constexpr double pictureWidth = scene::LeftPicture.width();
    static constexpr double designLeftPicture = scene::LeftPicture.x();
    static constexpr double designRightPicture = scene::RightPicture.x();
    static constexpr double designLeftLabel = scene::LeftLabel.x();
    static constexpr double designRightLabel = scene::RightLabel.x();

    double midLeft_ = 0, gapLeft_ = 0, gapRight_ = 0;
};

// Navy text anti-aliased over white runs along (t, t, 128 + t/2); how much ink a pixel
// holds is how far it is from white along that line.
double NavyInk(QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    if (std::abs(r - g) > 12 || std::abs(b - (128 + r / 2)) > 12) return 0;
    return (255.0 - r) / 255.0;
}

// Where the navy ink of `area` is centred across, each pixel weighted by the ink it
// holds: the same text moved by a fraction of a pixel moves this by that fraction.
std::optional<double> InkMassCentre(const Shot& shot, QRect area) {
    double sum = 0, weight = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double ink = NavyInk(shot.At(x, y));
            sum += ink * x;
            weight += ink;
        }
    }
    if (weight < 50) return std::nullopt;
    return sum / weight;
}

// The middle of the navy ink's extent across `area`: where a centred text stands,
// whatever its length.
std::optional<double> InkMiddle(const Shot& shot, QRect area) {
    const auto ink = shot.Bounds(area, scene::IsNavy);
    if (!ink) return std::nullopt;
    return (ink->left() + ink->right()) / 2.0;
}

// Each side's label rows: the board's left and right halves.
QRect LabelHalf(Side side) {
    return side == Side::Left ? QRect{1, 402, 499, 70} : QRect{500, 402, 499, 70};
}

// A frame this wide on each side moves the middle by as much and each first step by an
// eighth of it, 6 pixels: well clear of the tolerances below. The packaged theme's
// one-pixel border would move a step by an eighth of a pixel, which no screenshot tells.
constexpr int wideBorder = 48;
// "舉左手" and "左手" are centred in the same box but their ink is not quite, and text
// lands on fractions of a pixel.
constexpr double centringTolerance = 1.5;
// The same text, or the same picture, moved: only the rounding to whole pixels differs.
constexpr double pixelTolerance = 1.0;

class CueStep : public WindowFixture {
protected:
    [[nodiscard]] int FrameBorder() const override { return wideBorder; }
};

// What the screen showed of one side: before the first press, at its first two cues,
// and at the answer after its first cue.
struct SideSeen {
    double StartLabelMiddle = 0;
    int StartPictureLeft = 0;
    std::vector<double> CueMiddles, CueMassCentres;
    std::optional<int> AnswerPictureLeft;
};

TEST_F(CueStep, StepsComeFromTheOuterWidthOfTheFramedWindow) {
    RunningGame& game = StartGame();
    const auto [ready, start] = game.WaitForShot(5s, [](const Shot& s) {
        return scene::PicturesAtStart(s) && InkMiddle(s, LabelHalf(Side::Left)) &&
               InkMiddle(s, LabelHalf(Side::Right)) && scene::TimeUpHidden(s);
    });
    Save(start, "ready");
    ASSERT_TRUE(ready);

    // The outer width as the program's platform reports it: the window manager's frame,
    // or under Wine its own, as wide as the window manager's on this desktop.
    const auto outerRect = game.PlatformRect();
    ASSERT_TRUE(outerRect);
    const int clientWidth = start.Client().width();
    const int outerWidth = outerRect->width();
    const Steps outer(outerWidth), client(clientWidth);
    std::printf("Outer width %d: %s\nClient width %d would give: %s\n", outerWidth,
                outer.Describe().c_str(), clientWidth, client.Describe().c_str());
    // Only a frame that tells the two widths apart makes this test worth anything.
    for (const Side side : {Side::Left, Side::Right}) {
        ASSERT_GT(std::abs(outer.Label(side, 1) - client.Label(side, 1)), 2 * centringTolerance)
            << "the frame is too thin to tell the outer width from the client width";
    }

    std::map<Side, SideSeen> seen;
    for (const Side side : {Side::Left, Side::Right}) {
        const QRect design = side == Side::Left ? scene::LeftPicture : scene::RightPicture;
        seen[side].StartLabelMiddle = *InkMiddle(start, LabelHalf(side));
        seen[side].StartPictureLeft = scene::ReadPicture(start, design)->Ink.left();
    }

    // No activation on the way: the steps stay those worked out when the window opened.
    // A side's first cue is followed to its answer, to see its picture put under it.
    auto enough = [&] {
        return seen[Side::Left].CueMiddles.size() >= 2 && seen[Side::Right].CueMiddles.size() >= 2;
    };
    for (int press = 1; press <= 40 && !enough(); ++press) {
        const auto cue = PressForCue(game);
        ASSERT_TRUE(cue);
        Save(cue->At, "press-" + std::to_string(press) + "-cue");
        SideSeen& side = seen[cue->Cue.Says];
        if (side.CueMiddles.size() >= 2) continue;
        side.CueMiddles.push_back(*InkMiddle(cue->At, scene::LabelRows));
        side.CueMassCentres.push_back(*InkMassCentre(cue->At, scene::LabelRows));
        if (side.CueMiddles.size() > 1) continue;
        const auto [answered, answer] = game.WaitForShot(
            10s, [](const Shot& s) { return scene::TimeUpShown(s) && scene::ReadPicture(s); });
        Save(answer, "press-" + std::to_string(press) + "-answer");
        ASSERT_TRUE(answered) << "no answer after the cue";
        side.AnswerPictureLeft = scene::ReadPicture(answer)->Ink.left();
    }
    ASSERT_TRUE(enough()) << "40 presses did not cue each side twice";

    for (const Side side : {Side::Left, Side::Right}) {
        SCOPED_TRACE(std::string(scene::Name(side)) + " side");
        const SideSeen& s = seen[side];
        const double first = outer.Label(side, 1) - Steps::DesignLabel(side);
        const double firstByClient = client.Label(side, 1) - Steps::DesignLabel(side);
        const double labelMoved = s.CueMiddles[0] - s.StartLabelMiddle;
        std::printf("%s: first step %.3f (client width would give %.3f), label ink moved %.3f\n",
                    scene::Name(side), first, firstByClient, labelMoved);
        EXPECT_NEAR(labelMoved, first, centringTolerance)
            << "the first cue's label moved " << labelMoved << " px: the client width would give "
            << firstByClient;

        // The picture waits under its label: it moved from its own design place to the
        // label's new one.
        const double pictureMoved = *s.AnswerPictureLeft - s.StartPictureLeft;
        const double pictureExpected = outer.Label(side, 1) - Steps::DesignPicture(side);
        std::printf("%s: picture moved %.0f, expected %.3f\n", scene::Name(side), pictureMoved,
                    pictureExpected);
        EXPECT_NEAR(pictureMoved, pictureExpected, pixelTolerance);

        // The second step is as long as the first: the same text, moved.
        const double second = outer.Label(side, 2) - outer.Label(side, 1);
        const double secondMoved = s.CueMassCentres[1] - s.CueMassCentres[0];
        std::printf("%s: second step %.3f, label ink moved %.3f\n", scene::Name(side), second,
                    secondMoved);
        EXPECT_NEAR(secondMoved, second, pixelTolerance);
    }
}

// After the window was resized and came back from another window, the steps are those
// of its new outer width: the return works them out again from the width the platform
// reports then, the frame's included.
TEST_F(CueStep, AfterAResizeAndAReturnStepsComeFromTheNewOuterWidth) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";
    const auto opened = game.PlatformRect();
    ASSERT_TRUE(opened);

    const QSize larger(1150, 820);
    ASSERT_TRUE(game.Resize(larger));
    ASSERT_TRUE(game.ActivateOther());
    ASSERT_TRUE(game.Activate());
    const auto [ready, start] = game.WaitForShot(5s, [&](const Shot& s) {
        return s.Client().size() == larger && scene::PicturesAtStart(s) &&
               InkMiddle(s, LabelHalf(Side::Left)) && InkMiddle(s, LabelHalf(Side::Right));
    });
    Save(start, "resized-and-back");
    ASSERT_TRUE(ready);

    const auto resized = game.PlatformRect();
    ASSERT_TRUE(resized);
    const Steps before(opened->width()), after(resized->width());
    std::printf("Outer width %d at first: %s\nOuter width %d after the resize: %s\n",
                opened->width(), before.Describe().c_str(), resized->width(),
                after.Describe().c_str());
    // Only a resize that tells the two widths' steps apart makes this test worth anything.
    for (const Side side : {Side::Left, Side::Right}) {
        ASSERT_GT(std::abs(after.Label(side, 1) - before.Label(side, 1)), 2 * centringTolerance)
            << "the resize is too small to tell the new steps from the first";
    }

    std::map<Side, double> startMiddle, cueMiddle;
    for (const Side side : {Side::Left, Side::Right}) {
        startMiddle[side] = *InkMiddle(start, LabelHalf(side));
    }
    for (int press = 1; press <= 24 && cueMiddle.size() < 2; ++press) {
        const auto cue = PressForCue(game);
        ASSERT_TRUE(cue);
        Save(cue->At, "press-" + std::to_string(press) + "-cue");
        cueMiddle.try_emplace(cue->Cue.Says, *InkMiddle(cue->At, scene::LabelRows));
    }
    ASSERT_EQ(cueMiddle.size(), 2u) << "24 presses did not cue each side";
    for (const Side side : {Side::Left, Side::Right}) {
        const double first = after.Label(side, 1) - Steps::DesignLabel(side);
        const double firstBefore = before.Label(side, 1) - Steps::DesignLabel(side);
        const double moved = cueMiddle[side] - startMiddle[side];
        std::printf("%s: first step %.3f (the first width would give %.3f), label ink moved %.3f\n",
                    scene::Name(side), first, firstBefore, moved);
        EXPECT_NEAR(moved, first, centringTolerance)
            << scene::Name(side) << " side: the width the window opened with would give "
            << firstBefore;
    }
}

// Each side's label steps to the middle place and stays there: its ninth cue puts it
// on the middle, where the steps of this frame's width end, and its tenth leaves it
// there rather than stepping past.
TEST_F(CueStep, EachLabelReachesTheMiddleAndStaysThere) {
    RunningGame& game = StartGame();
    const auto [ready, start] = game.WaitForShot(5s, [](const Shot& s) {
        return scene::PicturesAtStart(s) && InkMiddle(s, LabelHalf(Side::Left)) &&
               InkMiddle(s, LabelHalf(Side::Right));
    });
    Save(start, "ready");
    ASSERT_TRUE(ready);
    const auto outerRect = game.PlatformRect();
    ASSERT_TRUE(outerRect);
    const Steps steps(outerRect->width());
    std::printf("Outer width %d: %s\n", outerRect->width(), steps.Describe().c_str());

    // The ninth step is the one that reaches the middle, on both sides: a step short of
    // it stands clear of it, and a tenth would pass it.
    constexpr size_t toTheMiddle = 9;
    for (const Side side : {Side::Left, Side::Right}) {
        const double distance =
            std::abs(steps.Label(side, toTheMiddle - 1) - steps.Label(side, toTheMiddle));
        ASSERT_GT(distance, 0) << scene::Name(side) << ": the eighth step reaches the middle";
        ASSERT_GT(std::abs(steps.Label(side, 1) - Steps::DesignLabel(side)), 2 * centringTolerance)
            << scene::Name(side) << ": a step too short to tell one past the middle";
    }
    std::map<Side, double> startMiddle;
    for (const Side side : {Side::Left, Side::Right}) {
        startMiddle[side] = *InkMiddle(start, LabelHalf(side));
    }
    std::map<Side, std::vector<double>> middles;
    auto enough = [&] {
        return middles[Side::Left].size() > toTheMiddle &&
               middles[Side::Right].size() > toTheMiddle;
    };
    for (int press = 1; press <= 60 && !enough(); ++press) {
        const auto cue = PressForCue(game);
        ASSERT_TRUE(cue);
        Save(cue->At, "press-" + std::to_string(press) + "-cue");
        middles[cue->Cue.Says].push_back(*InkMiddle(cue->At, scene::LabelRows));
    }
    ASSERT_TRUE(enough()) << "60 presses did not cue each side ten times";
    for (const Side side : {Side::Left, Side::Right}) {
        SCOPED_TRACE(std::string(scene::Name(side)) + " side");
        const std::vector<double>& seen = middles[side];
        for (size_t cues = toTheMiddle - 1; cues <= toTheMiddle + 1; ++cues) {
            const double expected =
                steps.Label(side, static_cast<int>(cues)) - Steps::DesignLabel(side);
            const double moved = seen[cues - 1] - startMiddle[side];
            std::printf("%s: after %zu cues %.3f from its place, label ink moved %.3f\n",
                        scene::Name(side), cues, expected, moved);
            EXPECT_NEAR(moved, expected, centringTolerance) << "after " << cues << " cues";
        }
        EXPECT_NEAR(seen[toTheMiddle], seen[toTheMiddle - 1], pixelTolerance)
            << "the tenth cue moved the label off the middle";
    }
}

// ---------------------------------------------------------------------------------

// The program started as the only one of an X session, as on a kiosk: no window
// manager frames or activates its window.
class Kiosk : public WindowFixture {
protected:
    [[nodiscard]] DesktopSetup Setup() const override {
        return {.TopPanel = 0, .LeftPanel = 0, .Kiosk = true};
    }
};

TEST_F(Kiosk, TheWindowActivatesItselfAndStepsFromItsUnframedWidth) {
    RunningGame& game = StartGame();
    // Wine keeps the activation of a window it expects a window manager to frame to
    // itself; the Qt program's activation is the server's focus.
    if (TheLauncher().Name() == "native") {
        EXPECT_TRUE(game.Active()) << "the window did not take the focus";
    }
    // What only the first activation hides: "Time Up" and the frame in its design place.
    constexpr QRect designFrame{456, 344, 50, 50};
    const auto [clean, start] = game.WaitForShot(5s, [&](const Shot& s) {
        return scene::PicturesAtStart(s) && InkMiddle(s, LabelHalf(Side::Left)) &&
               InkMiddle(s, LabelHalf(Side::Right)) && scene::TimeUpHidden(s) &&
               scene::AllWhite(s, designFrame);
    });
    Save(start, "ready");
    ASSERT_TRUE(clean) << "\"Time Up\" or the frame is on screen at start";
    EXPECT_FALSE(scene::ReadFrame(start));

    // With no frame around it, the window is as wide as its client area.
    const int outerWidth = start.Client().width() + TheLauncher().UnmanagedFrameWidth();
    const Steps steps(outerWidth);
    std::printf("Outer width %d: %s\n", outerWidth, steps.Describe().c_str());
    std::map<Side, double> startMiddle{{Side::Left, *InkMiddle(start, LabelHalf(Side::Left))},
                                       {Side::Right, *InkMiddle(start, LabelHalf(Side::Right))}};
    // The first cue of each side against its hand label; then the left label until its
    // ninth cue, which puts it on the middle itself, where a frame a few pixels wide
    // would put it half as many pixels further.
    constexpr size_t toTheMiddle = 9;
    std::map<Side, std::vector<double>> middles;
    auto enough = [&] {
        return middles[Side::Left].size() >= toTheMiddle && !middles[Side::Right].empty();
    };
    for (int press = 1; press <= 48 && !enough(); ++press) {
        const auto cue = PressForCue(game);
        ASSERT_TRUE(cue);
        Save(cue->At, "press-" + std::to_string(press) + "-cue");
        middles[cue->Cue.Says].push_back(*InkMiddle(cue->At, scene::LabelRows));
    }
    ASSERT_TRUE(enough()) << "48 presses did not cue the left side nine times and the right once";
    for (const Side side : {Side::Left, Side::Right}) {
        const double first = steps.Label(side, 1) - Steps::DesignLabel(side);
        const double moved = middles[side][0] - startMiddle[side];
        std::printf("%s: first step %.3f, label ink moved %.3f\n", scene::Name(side), first, moved);
        EXPECT_NEAR(moved, first, centringTolerance) << scene::Name(side) << " side";
    }
    // The same text from its first place to the middle: only the rounding of the two
    // places to whole pixels differs.
    const double toMiddle = steps.Label(Side::Left, toTheMiddle) - steps.Label(Side::Left, 1);
    const double movedToMiddle = middles[Side::Left][toTheMiddle - 1] - middles[Side::Left][0];
    std::printf("left: first cue to the middle %.3f, label ink moved %.3f\n", toMiddle,
                movedToMiddle);
    EXPECT_NEAR(movedToMiddle, toMiddle, centringTolerance)
        << "the left label's place at the middle";
}

// ---------------------------------------------------------------------------------

using CueSequence = WindowFixture;

// The side of each of `presses` cues of one launch, read off the cue's text; Start is
// pressed again as soon as a cue is seen.
std::string CuedSides(RunningGame& game, int presses) {
    std::string sides;
    for (int press = 1; press <= presses; ++press) {
        const auto cue = PressForCue(game);
        if (!cue) return sides;
        if (cue->Cue.Place) {
            EXPECT_EQ(*cue->Cue.Place, cue->Cue.Says) << "a cue stands on the side it names";
        }
        sides += cue->Cue.Says == Side::Left ? 'L' : 'R';
    }
    return sides;
}

// Each launch cues the sides its seed draws: the harness gives every launch a seed of
// its own, and the sides are worked out from the seed alone. A program that ignored the
// seed would cue those twelve sides by chance once in 4096 launches, in both once in
// 2^24; the two seeds differ, so the two launches cue different sides but by chance.
TEST_F(CueSequence, EachLaunchCuesTheSidesItsSeedDraws) {
    constexpr int presses = 12;
    for (int launch = 1; launch <= 2; ++launch) {
        RunningGame& game = StartGame();
        const auto seed = LaunchSeed();
        ASSERT_TRUE(seed) << "the harness gave launch " << launch << " no seed";
        ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "launch " << launch;
        const std::string cued = CuedSides(game, presses);
        const std::string drawn = SidesOfSeed(*seed, presses);
        std::printf("Launch %d, seed %llu: cued %s, the seed draws %s\n", launch,
                    static_cast<unsigned long long>(*seed), cued.c_str(), drawn.c_str());
        EXPECT_EQ(cued, drawn) << "launch " << launch << " with seed " << *seed;
        StopGame();
    }
}

// Without a seed, the clock seeds the program: twenty fair choices repeat by chance
// once in 2^20 pairs of launches.
TEST_F(CueSequence, WithoutASeedTwoLaunchesCueDifferentSides) {
    constexpr int presses = 20;
    std::vector<std::string> launches;
    for (int launch = 1; launch <= 2; ++launch) {
        RunningGame& game = StartGame({std::string(ProgramSeedVariable) + "="});
        ASSERT_FALSE(LaunchSeed());
        ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "launch " << launch;
        launches.push_back(CuedSides(game, presses));
        std::printf("Launch %d cued %s\n", launch, launches.back().c_str());
        ASSERT_EQ(launches.back().size(), size_t{presses}) << "launch " << launch;
        StopGame();
    }
    EXPECT_NE(launches[0], launches[1]) << "both launches cued the same sides in the same order";
}

}  // namespace
}  // namespace window_test
