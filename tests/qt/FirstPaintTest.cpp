// The window's first frame shows the form as its activation leaves it, even when the
// window manager gives the focus only after that frame; and the focus that comes later
// does not activate the form a second time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "RenderFixture.h"
#include "ui/qt/FormWindow.h"
#include "ui/qt/StyleMetrics.h"

namespace {

const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);
// Where the design puts the frame and "Time Up", both put away by the activation.
constexpr ui::RectF frameBox{456, 344, 50, 50};
constexpr ui::RectF timeUpBox{752, 591, 225, 56};

TEST(FirstPaint, ShowsTheFormActivatedThoughTheFocusComesLater) {
    ui::qt::FontResolver fonts;
    ui::TextLayout layout{fonts};
    ui::ScenePlanner planner{layout};
    ui::qt::ScenePainter painter{fonts};
    ui::VirtualClock clock;
    ui::TApplication app(clock, 3, std::make_unique<LayoutHost>(layout));
    TprjBrizzam* form = nullptr;
    app.CreateForm(form);
    int activations = 0;
    const ui::TNotifyEvent activate = form->OnActivate;
    form->OnActivate = [&](ui::TComponent* sender) {
        ++activations;
        activate(sender);
    };

    // What a paint before the activation would show: the check below can tell.
    {
        QImage design(1000, 720, QImage::Format_ARGB32_Premultiplied);
        design.fill(Qt::black);
        QPainter p(&design);
        painter.Paint(p, planner.Plan(*form, {0, 0, 1000, 720}, ui::qt::StyleMetrics(nullptr, 1)));
        p.end();
        ASSERT_GT(CountNear(design, frameBox, yellow, 30), 500) << "the design shows the frame";
        ASSERT_GT(CountNear(design, timeUpBox, red, 30), 200) << "the design shows Time Up";
    }

    ui::qt::FormWindow window(*form, app.GetScheduler(), planner, painter, nullptr);
    // Painted before the window system has shown it, let alone given it the focus.
    const QImage first = window.grab().toImage();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(CountNear(first, frameBox, yellow, 30), 0) << "the frame is put away";
    EXPECT_EQ(CountNear(first, timeUpBox, red, 30), 0) << "Time Up is put away";

    window.show();
    window.activateWindow();
    for (int i = 0; i < 200 && !window.isActiveWindow(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    EXPECT_EQ(activations, 1) << "the focus finds the form active";
}

}  // namespace
