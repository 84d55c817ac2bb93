// On a 4K projector the stage is drawn at three device pixels per DP, where the window
// on the same screen at its scale of 1 needs only the pictures' plain renderings: the
// stage's pictures must come from the finest rendering, and their outlines stay sharp.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Scene.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

// Steps of more than half the range from a pixel to its right or lower neighbour: the
// outlines' edges of a picture, where a sharp one turns from paper to ink at once and
// one enlarged from fewer pixels takes two or three.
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

bool IsGrey(QRgb c) {
    return std::abs(qRed(c) - 0x70) <= 2 && std::abs(qGreen(c) - 0x70) <= 2 &&
           std::abs(qBlue(c) - 0x70) <= 2;
}

class PresentationSharpness : public WindowFixture {
protected:
    [[nodiscard]] DesktopSetup Setup() const override {
        return {.Screen = {3840, 2160}, .TopPanel = 0, .LeftPanel = 0, .Dpi = 96};
    }
};

TEST_F(PresentationSharpness, TheStagesPicturesAreSharpOnAFourKProjector) {
    RunningGame& game = StartGame();
    ASSERT_TRUE(game.WaitForShot(5s, scene::PicturesAtStart).first) << "no start scene";
    // The design at three pixels per DP, 3000 × 2160 in the middle of the screen.
    constexpr double scale = 3;
    const QRect stage(420, 0, 3000, 2160);
    const QRect left(stage.x() + 50 * 3, 100 * 3, 250 * 3, 300 * 3);
    game.Tap("F11");
    const auto [shown, onStage] = game.WaitForShot(10s, [&](const Shot& s) {
        const auto ink = s.Bounds(left, scene::IsNotWhite);
        return s.Client() == QRect(0, 0, 3840, 2160) && IsGrey(s.At(200, 1080)) &&
               IsGrey(s.At(3640, 1080)) && ink && ink->width() > 100 * scale;
    });
    Save(onStage, "stage");
    ASSERT_TRUE(shown) << "F11 did not show the stage on the whole 4K screen";
    // About 650 hard steps per device pixel per DP from the finest rendering (some 2000
    // here); the plain one enlarged three times has about 110 (some 330).
    const int steps = HardSteps(onStage, left);
    std::printf("left hand on the stage: %d hard steps at %.0f device pixels per DP\n", steps,
                scale);
    EXPECT_GT(steps, 400 * scale) << "the stage's left hand is blurred";
}

}  // namespace
}  // namespace window_test
