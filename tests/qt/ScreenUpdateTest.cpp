#include <gtest/gtest.h>

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

#include "RenderFixture.h"
#include "ui/PlanDiff.h"

namespace {

// A window's pixels brought up to date change by change, as the Qt host sends them
// (the areas repainted whole, the overlays drawn alone over what the window holds),
// against the scene drawn whole at the same moment.
class ScreenUpdate : public RenderFixture,
                     public ::testing::WithParamInterface<std::tuple<qreal, float>> {
protected:
    ScreenUpdate() {
        std::tie(dpr, fit) = GetParam();
        // Qt's glyph cache, shared by the whole process, may hold the button's glyphs
        // from another ratio, drawn a shade apart the first time: what is compared here
        // is how changes are sent, so the first paint is made twice.
        (void)Whole(Plan(dpr));
        screen = Whole(Plan(dpr));
        shown = Plan(dpr);
    }

    QImage Whole(const ui::PaintPlan& plan) {
        QImage image(Pixels(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::black);
        QPainter p(&image);
        p.scale(fit, fit);
        painter.Paint(p, plan);
        return image;
    }

    // Brings `screen` up to the scene as it stands; false when nothing changed.
    bool Update() {
        ui::PaintPlan next = Plan(dpr);
        const ui::ScreenChanges changes = ui::ChangesOverScreen(shown, next, 2 / fit);
        QRegion region;
        for (const ui::RectF& area : changes.Areas) region += Rect(area);
        std::vector<std::pair<std::size_t, QRect>> overlays;
        for (const std::size_t index : changes.Overlays) {
            const QRect box = Rect(ui::PaintedBounds(next.Primitives[index]));
            if (region.intersects(box)) {
                region += box;
            } else {
                overlays.emplace_back(index, box);
            }
        }
        overlaysDrawn += static_cast<int>(overlays.size());
        QPainter p(&screen);
        for (const QRect& part : region) {
            p.resetTransform();
            p.setClipRect(part);
            p.scale(fit, fit);
            painter.Paint(
                p, next,
                {static_cast<float>(part.x()) / fit, static_cast<float>(part.y()) / fit,
                 static_cast<float>(part.width()) / fit, static_cast<float>(part.height()) / fit},
                nullptr);
        }
        for (const auto& [index, box] : overlays) {
            p.resetTransform();
            p.setClipRect(box);
            p.scale(fit, fit);
            painter.Paint(p, next.Primitives[index], nullptr);
        }
        p.end();
        shown = std::move(next);
        return !region.isEmpty() || !overlays.empty();
    }

    // How many pixels differ from the scene drawn whole, and by how much at most.
    void ExpectAsDrawnWhole(const std::string& when) {
        const QImage whole = Whole(shown);
        int differing = 0;
        int most = 0;
        QRect where;
        for (int y = 0; y < whole.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x) {
                if (a[x] == b[x]) continue;
                ++differing;
                where |= QRect(x, y, 1, 1);
                most = std::max({most, std::abs(qRed(a[x]) - qRed(b[x])),
                                 std::abs(qGreen(a[x]) - qGreen(b[x])),
                                 std::abs(qBlue(a[x]) - qBlue(b[x]))});
            }
        }
        const QRectF dp(where.x() / (fit * dpr), where.y() / (fit * dpr),
                        where.width() / (fit * dpr), where.height() / (fit * dpr));
        EXPECT_EQ(differing, 0) << when << ": by up to " << most << " in DP (" << dp.x() << ", "
                                << dp.y() << ", " << dp.width() << ", " << dp.height() << ")";
    }

    [[nodiscard]] QSize Pixels() const {
        return {static_cast<int>(std::lround(form->ClientWidth() * fit * dpr)),
                static_cast<int>(std::lround(form->ClientHeight() * fit * dpr))};
    }

    // As the host rounds an area out to its own pixels, with a rim of one.
    [[nodiscard]] QRect Rect(const ui::RectF& area) const {
        return QRectF(area.Left * fit, area.Top * fit, area.Width * fit, area.Height * fit)
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1);
    }

    qreal dpr = 1;
    float fit = 1;
    QImage screen;
    ui::PaintPlan shown;
    int overlaysDrawn = 0;
};

TEST_P(ScreenUpdate, RoundsSentChangeByChangeLookAsDrawnWhole) {
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "round " + std::to_string(round);
        form->btnStartClick(form->btnStart);
        Update();
        ExpectAsDrawnWhole(name + ", pressed");
        // Steps of a few milliseconds, as the pie's frames come; each change is
        // checked where something was drawn over the window, and the round at its end.
        for (int ms = 0; ms < 7000 && !form->txtTimeUp->Visible(); ms += 4) {
            AdvanceMs(4);
            const int before = overlaysDrawn;
            if (Update() && overlaysDrawn > before) {
                ExpectAsDrawnWhole(name + " at " + std::to_string(ms) + " ms");
            }
        }
        ASSERT_TRUE(form->txtTimeUp->Visible()) << name;
        ExpectAsDrawnWhole(name + ", answered");
        // The frame a click on the answer draws goes under its picture.
        form->imgLeftClick(form->imgLeft->Visible() ? form->imgLeft : form->imgRight);
        Update();
        ExpectAsDrawnWhole(name + ", framed");
    }
    EXPECT_GE(overlaysDrawn, 4) << "the cue and the answer of each round";
}

INSTANTIATE_TEST_SUITE_P(ScalesAndFits, ScreenUpdate,
                         ::testing::Values(std::tuple<qreal, float>{1.0, 1.0F},
                                           std::tuple<qreal, float>{1.5, 1.0F},
                                           std::tuple<qreal, float>{1.25, 0.8F}),
                         [](const auto& info) {
                             return "ratio" +
                                    std::to_string(std::lround(std::get<0>(info.param) * 100)) +
                                    "fit" +
                                    std::to_string(std::lround(std::get<1>(info.param) * 100));
                         });

}  // namespace
