// Presentation on a projector: F11 or F5 shows the whole stage on the whole screen, as
// large as the screen holds it and in the middle, the page's grey beside it; the cue
// steps come from the stage's width; a click lands on what is drawn, the grey takes
// none; Esc, F11 or Shift+F5 bring the window back as it was.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "Scene.h"
#include "Waiting.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using scene::Side;

// The page's surround, which the stage shares.
bool IsSurround(QRgb c) {
    return std::abs(qRed(c) - 0x70) <= 2 && std::abs(qGreen(c) - 0x70) <= 2 &&
           std::abs(qBlue(c) - 0x70) <= 2;
}

// A key, or a key with Shift held.
void Press(RunningGame& game, const std::string& key) {
    const bool shift = key.rfind("Shift+", 0) == 0;
    const std::string name = shift ? key.substr(6) : key;
    if (shift) game.Key("Shift_L", true);
    game.Tap(name.c_str());
    if (shift) game.Key("Shift_L", false);
}

// Where the stage stands on a screen, written out from the rule (scale min(W / 1000,
// H / 720), whole pixels, centred).
struct Stage {
    QRect Box;
    [[nodiscard]] double Scale() const { return Box.width() / 1000.0; }
    // A design point as the screen shows it.
    [[nodiscard]] QPoint At(QPoint design) const {
        return Box.topLeft() + QPoint(static_cast<int>(std::lround(design.x() * Scale())),
                                      static_cast<int>(std::lround(design.y() * Scale())));
    }
    // The stage in a shot (its client's pixels), brought back to the design's pixels,
    // so that it reads as the window's own shots at their design size do.
    [[nodiscard]] Shot Read(const Shot& shot) const {
        QImage part(Box.size(), QImage::Format_RGB32);
        for (int y = 0; y < Box.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < Box.width(); ++x) line[x] = shot.At(Box.x() + x, Box.y() + y);
        }
        if (part.size() != scene::Client) {
            part = part.scaled(scene::Client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return {std::move(part), {0, 0}, {{0, 0}, scene::Client}, shot.Taken()};
    }
};

// A window's own shot as the design's pixels, whatever the desktop's scale.
Shot Design(const Shot& s) {
    if (s.Client().size() == scene::Client) return s;
    return Stage{{{0, 0}, s.Client().size()}}.Read(s);
}

// Whether the shot shows the window over the whole screen: the surround and nothing
// else outside the stage, and none of it on the stage's own edge pixels, on rows and
// columns across the whole screen.
bool StageFillsScreen(const Shot& s, QSize screen, const Stage& stage) {
    if (s.Client() != QRect({0, 0}, screen)) return false;
    const QRect b = stage.Box;
    for (const int y : {b.top(), b.center().y(), b.bottom()}) {
        if (b.left() > 0 && s.Count({0, y, b.left(), 1}, IsSurround) != b.left()) return false;
        const int right = screen.width() - b.right() - 1;
        if (right > 0 && s.Count({b.right() + 1, y, right, 1}, IsSurround) != right) return false;
        if (IsSurround(s.At(b.left(), y)) || IsSurround(s.At(b.right(), y))) return false;
    }
    for (const int x : {b.left(), b.center().x(), b.right()}) {
        if (b.top() > 0 && s.Count({x, 0, 1, b.top()}, IsSurround) != b.top()) return false;
        const int below = screen.height() - b.bottom() - 1;
        if (below > 0 && s.Count({x, b.bottom() + 1, 1, below}, IsSurround) != below) return false;
        if (IsSurround(s.At(x, b.top())) || IsSurround(s.At(x, b.bottom()))) return false;
    }
    return true;
}

struct ScreenCase {
    const char* Name;
    QSize Screen;
    QRect StageBox;
    bool Kiosk;
    const char* Enter;
    const char* Leave;
    // The desktop's scale, as its settings publish it; 0 for 96 dpi.
    int Dpi = 0;
};

const ScreenCase screens[] = {
    {"hd_f11_esc", {1920, 1080}, {210, 0, 1500, 1080}, false, "F11", "Escape"},
    {"wide_f5_shift_f5", {1280, 720}, {140, 0, 1000, 720}, false, "F5", "Shift+F5"},
    {"kiosk_f11_f11", {1280, 720}, {140, 0, 1000, 720}, true, "F11", "F11"},
    // Qt's pixels are 1.5 of the screen's: the stage is still placed on the screen's.
    {"hd_144dpi_f11_esc", {1920, 1080}, {210, 0, 1500, 1080}, false, "F11", "Escape", 144},
};

class PresentationScreen : public WindowFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    [[nodiscard]] DesktopSetup Setup() const override {
        DesktopSetup setup{
            .Screen = GetParam().Screen, .Dpi = GetParam().Dpi, .Kiosk = GetParam().Kiosk};
        // The window fits the work area as designed, so that the stage's scale is not
        // the window's too.
        setup.TopPanel = 0;
        setup.LeftPanel = 0;
        return setup;
    }
};

TEST_P(PresentationScreen, TheStageFillsTheScreenTakesClicksWhereDrawnAndLeavesTheWindowAsItWas) {
    const ScreenCase& c = GetParam();
    const Stage stage{c.StageBox};
    RunningGame& game = StartGame();
    const auto [ready, start] =
        game.WaitForShot(5s, [](const Shot& s) { return scene::PicturesAtStart(Design(s)); });
    ASSERT_TRUE(ready) << "the scene was not drawn";
    const auto client = game.ClientRect();
    const auto frame = game.FrameRect();
    ASSERT_TRUE(client && frame);

    Press(game, c.Enter);
    const auto [onStage, shown] =
        game.WaitForShot(5s, [&](const Shot& s) { return StageFillsScreen(s, c.Screen, stage); });
    Save(shown, "stage");
    ASSERT_TRUE(onStage) << c.Enter << " did not show the stage over the whole screen at "
                         << stage.Box.x() << "," << stage.Box.y();
    const Shot read = stage.Read(shown);
    Save(read, "stage-read");
    ASSERT_TRUE(scene::PicturesAtStart(read)) << "the stage is not the scene as designed";

    // A click on the surround is a click on nothing; one on the left picture, where the
    // stage draws it, frames it.
    const QRect ink = scene::ReadPicture(read, scene::LeftPicture)->Ink;
    if (stage.Box.left() > 0) {
        game.Click({stage.Box.left() / 2, stage.At(ink.center()).y()});
        ASSERT_TRUE(game.CatchUp());
        EXPECT_FALSE(scene::ReadFrame(stage.Read(game.Take()))) << "a click on the grey framed";
    }
    game.Click(stage.At(ink.center()));
    const auto [framed, framedShot] = game.WaitForShot(3s, [&](const Shot& s) {
        const Shot r = stage.Read(s);
        const auto box = scene::ReadFrame(r);
        return box && scene::FrameAround(r, *box, ink);
    });
    Save(framedShot, "framed");
    EXPECT_TRUE(framed) << "the click on the stage's picture did not frame it";

    Press(game, c.Leave);
    const auto [back, backShot] = game.WaitForShot(5s, [&](const Shot& s) {
        const Shot d = Design(s);
        return s.Client() == *client && game.FrameRect() == frame && scene::PicturesAtStart(d) &&
               !scene::ReadFrame(d);
    });
    Save(backShot, "back");
    EXPECT_TRUE(back) << c.Leave << " did not bring the window back where it was, "
                      << client->width() << "x" << client->height() << " at " << client->x() << ","
                      << client->y() << ", its frame cleared by the activation";
}

INSTANTIATE_TEST_SUITE_P(Screens, PresentationScreen, ::testing::ValuesIn(screens),
                         [](const auto& info) { return std::string(info.param.Name); });

// What the game does with its cue labels, worked out from its rules as a person would:
// each activation measures, from the outer width, the middle place of a picture-wide
// object and an eighth of each picture's distance to it; a cue steps its label by that,
// never past the middle, and puts its picture under it.
class CueModel {
public:
    void Activate(int outerWidth) {
        mid_ = (outerWidth - scene::LeftPicture.width()) / 2.0;
        gapLeft_ = std::abs(picture_[Side::Left] - mid_) / 8;
        gapRight_ = std::abs(mid_ - picture_[Side::Right]) / 8;
    }
    // How far the cue moves its side's label.
    double Cue(Side side) {
        double& x = label_[side];
        const double before = x;
        x = side == Side::Left ? std::min(x + gapLeft_, mid_) : std::max(x - gapRight_, mid_);
        picture_[side] = x;
        return x - before;
    }

private:
    std::map<Side, double> label_{{Side::Left, scene::LeftLabel.x()},
                                  {Side::Right, scene::RightLabel.x()}};
    std::map<Side, double> picture_{{Side::Left, scene::LeftPicture.x()},
                                    {Side::Right, scene::RightPicture.x()}};
    double mid_ = 0, gapLeft_ = 0, gapRight_ = 0;
};

// The labels' rows, each side's half, in design pixels.
QRect LabelHalf(Side side) {
    return side == Side::Left ? QRect{1, 402, 499, 70} : QRect{500, 402, 499, 70};
}

std::optional<double> InkMiddle(const Shot& shot, QRect area) {
    const auto ink = shot.Bounds(area, scene::IsNavy);
    if (!ink) return std::nullopt;
    return (ink->left() + ink->right()) / 2.0;
}

// A frame wide enough that the framed window's steps stand well apart from the
// stage's: 6 design pixels on the first step.
class PresentationCues : public WindowFixture {
protected:
    [[nodiscard]] int FrameBorder() const override { return 48; }
};

// The default desktop, 1440 x 1080: the stage at 1.44 pixels per DP.
TEST_F(PresentationCues, StepsComeFromTheStagesWidthThenFromTheFrameAgain) {
    const QSize screen = DesktopSetup{}.Screen;
    const Stage stage{{0, 21, 1440, 1037}};
    RunningGame& game = StartGame();
    const auto [ready, start] = game.WaitForShot(5s, [](const Shot& s) {
        return scene::PicturesAtStart(s) && InkMiddle(s, LabelHalf(Side::Left)) &&
               InkMiddle(s, LabelHalf(Side::Right));
    });
    ASSERT_TRUE(ready) << "the scene was not drawn";
    const auto outer = game.PlatformRect();
    const auto client = game.ClientRect();
    ASSERT_TRUE(outer && client);
    std::printf("framed outer width %d\n", outer->width());
    std::map<Side, double> middle{{Side::Left, *InkMiddle(start, LabelHalf(Side::Left))},
                                  {Side::Right, *InkMiddle(start, LabelHalf(Side::Right))}};
    CueModel game_rules;
    CueModel framed_rules;
    game_rules.Activate(outer->width());

    // Plays until each side was cued once; each cue's step checked against the rules
    // for `width`, and told apart from the other width's.
    const auto playEachSide = [&](const std::string& phase, bool onStage, int width, int other) {
        std::map<Side, bool> cued;  // by side: cued since the activation
        for (int press = 1; press <= 16 && cued.size() < 2; ++press) {
            const auto read = [&](const Shot& s) { return onStage ? stage.Read(s) : s; };
            game.Click(onStage ? stage.At(scene::StartButton.center())
                               : scene::StartButton.center());
            const bool cleared =
                game.WaitForShot(
                        3s,
                        [&](const Shot&
                                s) {  // Clear of the board's edge, which a resampled stage blurs.
                            return scene::AllWhite(read(s), scene::LabelRows.adjusted(2, 0, -2, 0));
                        })
                    .first;
            ASSERT_TRUE(cleared) << phase << ": Start did not clear the labels";
            const auto [seen, shot] =
                game.WaitForShot(5s, [&](const Shot& s) { return scene::ReadCue(read(s)); });
            const Shot r = read(shot);
            Save(r, phase + "-cue-" + std::to_string(press));
            ASSERT_TRUE(seen) << phase << ": no cue after Start";
            const Side side = scene::ReadCue(r)->Says;
            CueModel wrong = game_rules;
            wrong.Activate(other);
            const double expected = game_rules.Cue(side);
            const double wrongStep = wrong.Cue(side);
            const double now = *InkMiddle(r, scene::LabelRows);
            const double moved = now - middle[side];
            middle[side] = now;
            std::printf("%s, %s: label moved %.2f, outer width %d gives %.2f, %d would %.2f\n",
                        phase.c_str(), scene::Name(side), moved, width, expected, other, wrongStep);
            EXPECT_NEAR(moved, expected, 1.5) << phase << ", " << scene::Name(side);
            // What the other width would have given the side's first cue since the
            // activation: only one well apart from the right step proves the width.
            if (cued.count(side) == 0) {
                EXPECT_GT(std::abs(expected - wrongStep), 3.0)
                    << "the widths' steps too close to tell";
            }
            cued[side] = true;
        }
        ASSERT_EQ(cued.size(), 2U) << phase << ": 16 presses did not cue each side";
    };

    Press(game, "F11");
    const auto [onStage, shown] = game.WaitForShot(5s, [&](const Shot& s) {
        return StageFillsScreen(s, screen, stage) && scene::PicturesAtStart(stage.Read(s));
    });
    Save(shown, "stage");
    Save(stage.Read(shown), "stage-read");
    ASSERT_TRUE(onStage) << "F11 did not show the stage";
    game_rules.Activate(1000);
    playEachSide("stage", true, 1000, outer->width());
    if (HasFatalFailure()) return;

    Press(game, "Escape");
    const auto [back, backShot] = game.WaitForShot(5s, [&](const Shot& s) {
        return s.Client() == *client && game.PlatformRect() == outer && scene::TimeUpHidden(s);
    });
    Save(backShot, "back");
    ASSERT_TRUE(back) << "Escape did not bring the window back";
    game_rules.Activate(outer->width());
    playEachSide("window", false, outer->width(), 1000);
}

// The keys as the table has them: in the window Esc and Shift+F5 do nothing; a held
// F11 enters once however it repeats; F5 on stage stays there; F11 leaves, to the size
// the user had dragged the window to. None of them presses Start: the pictures stay as
// they are at start throughout.
using PresentationKeys = WindowFixture;

TEST_F(PresentationKeys, AHeldF11EntersOnceAndNoKeyOfTheModePressesStart) {
    const QSize screen = DesktopSetup{}.Screen;
    const Stage stage{{0, 21, 1440, 1037}};
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "the scene was not drawn";
    const QSize dragged(1100, 780);
    ASSERT_TRUE(game.Resize(dragged));
    ASSERT_TRUE(game.WaitForShot(5s,
                                 [&](const Shot& s) {
                                     return s.Client().size() == dragged &&
                                            scene::PicturesAtStart(s);
                                 })
                    .first)
        << "the window did not take the dragged size";
    const auto client = game.ClientRect();
    ASSERT_TRUE(client);
    const auto inWindow = [&](const Shot& s) {
        return s.Client() == *client && scene::PicturesAtStart(s);
    };
    const auto onStage = [&](const Shot& s) {
        return StageFillsScreen(s, screen, stage) && scene::PicturesAtStart(stage.Read(s));
    };

    Press(game, "Escape");
    Press(game, "Shift+F5");
    ASSERT_TRUE(game.CatchUp());
    Shot shot;
    EXPECT_TRUE(HoldsFor(game, 1500ms, inWindow, shot)) << "Esc or Shift+F5 changed the window";
    Save(shot, "window-after-esc-shift-f5");

    XConnection& x = TheDesktop().X();
    x.SetAutoRepeat(true);
    ASSERT_TRUE(x.AutoRepeat()) << "the server does not repeat held keys";
    x.WatchKeys(game.Client());
    game.Key("F11", true);
    const bool entered = game.WaitForShot(3s, onStage).first;
    std::this_thread::sleep_for(1s);
    game.Key("F11", false);
    const int presses = x.KeyPresses();
    std::printf("F11 held: %d presses reached the window\n", presses);
    EXPECT_GT(presses, 5) << "the held key did not repeat: the test shows nothing";
    ASSERT_TRUE(entered) << "a held F11 did not show the stage";
    ASSERT_TRUE(game.CatchUp());
    EXPECT_TRUE(HoldsFor(game, 1000ms, onStage, shot)) << "a held F11 toggled more than once";
    Save(shot, "stage-after-held-f11");

    Press(game, "F5");
    ASSERT_TRUE(game.CatchUp());
    EXPECT_TRUE(HoldsFor(game, 1500ms, onStage, shot)) << "F5 on stage changed it";
    Save(shot, "stage-after-f5");

    Press(game, "F11");
    const auto [back, backShot] = game.WaitForShot(5s, inWindow);
    Save(backShot, "back");
    EXPECT_TRUE(back) << "F11 on stage did not bring the window back";
}

}  // namespace
}  // namespace window_test
