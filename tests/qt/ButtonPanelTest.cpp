#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <string>
#include <variant>

#include "RenderFixture.h"

namespace {

// The button's panel is drawn by the style once per look and copied from then on. A
// painter moved by a translation always has the style draw it: the copies must show
// what the style draws, the first time and every time after.
class ButtonCopies : public RenderFixture {
protected:
    ui::ButtonPanel Button() {
        for (const ui::Primitive& p : Plan().Primitives) {
            if (const auto* b = std::get_if<ui::ButtonPanel>(&p)) return *b;
        }
        ADD_FAILURE() << "no button in the plan";
        return {};
    }

    // The board's white and the button over it; `shift` (DP, after the fit) moves the
    // painter so that the style draws it afresh.
    QImage Draw(const ui::ButtonPanel& button, qreal dpr, qreal fit, qreal shift) {
        const ui::PaintPlan plan{{0, 0, 1000, 720},
                                 {ui::FillRectangle{{0, 0, 1000, 720}, ui::claWhite}, button}};
        QImage image(static_cast<int>(std::lround((1000 * fit + shift) * dpr)),
                     static_cast<int>(std::lround(720 * fit * dpr)),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::white);
        QPainter p(&image);
        p.translate(shift, 0);
        p.scale(fit, fit);
        painter.Paint(p, plan);
        return image;
    }
};

TEST_F(ButtonCopies, LookAsTheStyleDrawsThem) {
    const ui::ButtonPanel plain = Button();
    ASSERT_FALSE(plain.Box.IsEmpty());
    struct Look {
        const char* what;
        bool pressed, focused, active;
    };
    const Look looks[] = {{"raised", false, false, true},
                          {"pressed", true, false, true},
                          {"focused", false, true, true},
                          {"pressed with the focus", true, true, true},
                          {"in an inactive window", false, false, false}};
    const struct { qreal dpr, fit; } scales[] = {{1, 1}, {1.5, 1}, {1.25, 0.8}, {2, 1}};
    for (const auto& scale : scales) {
        for (const Look& look : looks) {
            ui::ButtonPanel button = plain;
            button.Pressed = look.pressed;
            button.Focused = look.focused;
            button.Active = look.active;
            const std::string what = std::string(look.what) + " at " + std::to_string(scale.dpr) +
                                     " fit " + std::to_string(scale.fit);
            // A whole number of device pixels to the right.
            const qreal shift = 100 / scale.dpr;
            const QImage styled = Draw(button, scale.dpr, scale.fit, shift);
            for (const char* time : {"first", "again"}) {
                const QImage copied = Draw(button, scale.dpr, scale.fit, 0);
                int differing = 0;
                int most = 0;
                for (int y = 0; y < copied.height(); ++y) {
                    for (int x = 0; x < copied.width(); ++x) {
                        const QRgb a = copied.pixel(x, y);
                        const QRgb b = styled.pixel(x + 100, y);
                        if (a == b) continue;
                        ++differing;
                        most = std::max({most, std::abs(qRed(a) - qRed(b)),
                                         std::abs(qGreen(a) - qGreen(b)),
                                         std::abs(qBlue(a) - qBlue(b))});
                    }
                }
                // Blending the panel onto the board in one step or two may round a
                // channel apart by one.
                EXPECT_LE(most, 1) << what << ", " << time << ": " << differing << " pixels";
            }
        }
    }
}

}  // namespace
