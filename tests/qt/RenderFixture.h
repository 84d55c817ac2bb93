#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "../ui/LayoutHost.h"
#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/ScenePlanner.h"
#include "ui/TextLayout.h"
#include "ui/VirtualClock.h"
#include "ui/qt/FontResolver.h"
#include "ui/qt/ScenePainter.h"

// The game's window drawn by the Qt painter into an image, as the screen would show
// it at a given device pixel ratio.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() : app(clock, 3, std::make_unique<LayoutHost>(layout)) {
        app.CreateForm(form);
        form->SetOuterWidth(1016);
        form->Activate();
    }

    [[nodiscard]] QImage Render(qreal dpr = 1.0);
    // `plan` painted at that ratio onto a black image of the window's size, the window
    // scaled by `shrink` as when it is fitted to a small screen.
    [[nodiscard]] QImage RenderPlan(const ui::PaintPlan& plan, qreal dpr, qreal shrink = 1);
    // The plan of the whole window, as an offscreen paint at that ratio makes it.
    [[nodiscard]] ui::PaintPlan Plan(qreal dpr = 1.0);
    // The lines of the button's text, as the plan places them.
    [[nodiscard]] std::vector<ui::TextLine> ButtonLines();

    void AdvanceMs(int ms) { clock.Advance(std::chrono::milliseconds(ms), app.GetScheduler()); }

    ui::qt::FontResolver fonts;
    ui::TextLayout layout{fonts};
    ui::ScenePlanner planner{layout};
    ui::qt::ScenePainter painter{fonts};
    ui::VirtualClock clock;
    ui::TApplication app;
    TprjBrizzam* form = nullptr;
};

// Pixel helpers, in DP of the scene whatever the image's device pixel ratio.
QColor PixelAt(const QImage& image, double x, double y);
// How many pixels of the DP rectangle are close to a colour.
int CountNear(const QImage& image, const ui::RectF& area, QColor colour, int tolerance = 40);
// True when the colour is close to the target.
bool Near(QColor a, QColor b, int tolerance = 40);
