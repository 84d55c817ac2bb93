#include "ui/Presentation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ui::Key;
using ui::PresentationStep;

// Written out by hand: the scale is min(W / 1000, H / 720), the stage whole pixels,
// the room left over split evenly, an odd pixel to the right or the bottom.
TEST(PlaceStage, TheLargestStageThatFitsInTheMiddle) {
    struct Case {
        int width, height;
        float scale;
        ui::DeviceRect stage;
    };
    const Case cases[] = {
        {1920, 1080, 1.5F, {210, 0, 1710, 1080}},
        {1280, 720, 1.0F, {140, 0, 1140, 720}},
        {3840, 2160, 3.0F, {420, 0, 3420, 2160}},
        // 768 / 720: the stage is 1066.67 pixels wide, 1067 once whole.
        {1366, 768, 768.0F / 720, {149, 0, 1216, 768}},
        // Exactly the design.
        {1000, 720, 1.0F, {0, 0, 1000, 720}},
        // Taller than wide: the width decides, the surround above and below.
        {1080, 1920, 1.08F, {0, 571, 1080, 1349}},
        // 4:3 projector.
        {1024, 768, 1.024F, {0, 15, 1024, 752}},
        // A screen smaller than the design shrinks it.
        {800, 600, 0.8F, {0, 12, 800, 588}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const ui::StagePlacement p = ui::PlaceStage(c.width, c.height, 1000, 720);
        EXPECT_FLOAT_EQ(p.Scale, c.scale);
        EXPECT_EQ(p.Stage, c.stage)
            << p.Stage.Left << "," << p.Stage.Top << " " << p.Stage.Right << "," << p.Stage.Bottom;
    }
    EXPECT_TRUE(ui::PlaceStage(0, 1080, 1000, 720).Stage.IsEmpty()) << "no screen, no stage";
}

// A host's window that only notes what it was asked to do.
class NotedSurface final : public ui::PresentationSurface {
public:
    explicit NotedSurface(bool presenting) : presenting_(presenting) {}
    [[nodiscard]] bool Presenting() const override { return presenting_; }
    void EnterPresentation() override { ++entered; }
    void LeavePresentation() override { ++left; }
    int entered = 0;
    int left = 0;

private:
    bool presenting_;
};

// Every host takes a key through the same table: the step it gives, on the host's own
// window, once, and nothing else.
TEST(PresentationKey, EntersLeavesOrNothing) {
    struct Case {
        const char* what;
        Key key;
        bool shift;
        bool presenting;
        PresentationStep step;
    };
    const Case cases[] = {
        {"F11 enters", Key::F11, false, false, PresentationStep::Enter},
        {"F11 leaves", Key::F11, false, true, PresentationStep::Leave},
        {"Shift+F11 as F11", Key::F11, true, true, PresentationStep::Leave},
        {"F5 enters", Key::F5, false, false, PresentationStep::Enter},
        {"F5 again stays", Key::F5, false, true, PresentationStep::None},
        {"Shift+F5 leaves", Key::F5, true, true, PresentationStep::Leave},
        {"Shift+F5 in the window", Key::F5, true, false, PresentationStep::None},
        {"Esc leaves", Key::Escape, false, true, PresentationStep::Leave},
        {"Shift+Esc leaves", Key::Escape, true, true, PresentationStep::Leave},
        {"Esc in the window", Key::Escape, false, false, PresentationStep::None},
        {"Space", Key::Space, false, true, PresentationStep::None},
        {"PageDown", Key::PageDown, false, false, PresentationStep::None},
        {"PageDown on stage", Key::PageDown, false, true, PresentationStep::None},
        {"Enter", Key::Enter, true, true, PresentationStep::None},
        {"B or .", Key::Other, false, true, PresentationStep::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::PresentationKey(c.key, c.shift, c.presenting), c.step) << c.what;
        EXPECT_EQ(ui::IsPresentationKey(c.key),
                  c.key == Key::F5 || c.key == Key::F11 || c.key == Key::Escape)
            << c.what;
        NotedSurface surface(c.presenting);
        ui::ApplyPresentationKey(c.key, c.shift, surface);
        EXPECT_EQ(surface.entered, c.step == PresentationStep::Enter ? 1 : 0) << c.what;
        EXPECT_EQ(surface.left, c.step == PresentationStep::Leave ? 1 : 0) << c.what;
    }
}

}  // namespace
