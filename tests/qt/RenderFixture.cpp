/*
 * Turns the form into an image by planning it, then painting the plan, and reads pixels back for
 * the tests' checks. The plan and the image must share one ratio. The pixel helpers take that
 * ratio from the image, so callers keep to DP.
 */
#include "RenderFixture.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <variant>

#include "ui/qt/StyleMetrics.h"

QImage RenderFixture::Render(qreal dpr) { return RenderPlan(Plan(dpr), dpr); }

QImage RenderFixture::RenderPlan(const ui::PaintPlan& plan, qreal dpr, qreal shrink) {
    const QSize size(static_cast<int>(std::lround(form->ClientWidth() * dpr * shrink)),
                     static_cast<int>(std::lround(form->ClientHeight() * dpr * shrink)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The painter applies this ratio itself, so only `shrink` is scaled below.
    image.setDevicePixelRatio(dpr);
    // Whatever the plan leaves unpainted stays black, distinct from the white board.
    image.fill(Qt::black);
    QPainter p(&image);
    p.scale(shrink, shrink);
    painter.Paint(p, plan);
    p.end();
    return image;
}

ui::PaintPlan RenderFixture::Plan(qreal dpr) {
    return planner.Plan(*form, {0, 0, form->ClientWidth(), form->ClientHeight()},
                        ui::qt::StyleMetrics(nullptr, static_cast<float>(dpr)));
}

std::vector<ui::TextLine> RenderFixture::ButtonLines() {
    for (const ui::Primitive& primitive : Plan().Primitives) {
        // The lines are copied out before the temporary plan goes.
        if (const auto* button = std::get_if<ui::ButtonPanel>(&primitive)) return button->Lines;
    }
    return {};
}

QColor PixelAt(const QImage& image, double x, double y) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
}

// Each channel is compared separately, the tolerance included; alpha is ignored.
bool Near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int CountNear(const QImage& image, const ui::RectF& area, QColor colour, int tolerance) {
    const qreal dpr = image.devicePixelRatio();
    int count = 0;
    // Clamped to the image, right and bottom excluded: DP 752 to 977 at 1.5 counts columns 1128 to
    // 1464.
    const int x0 = std::max(0, static_cast<int>(area.Left * dpr));
    const int y0 = std::max(0, static_cast<int>(area.Top * dpr));
    const int x1 = std::min(image.width(), static_cast<int>(area.Right() * dpr));
    const int y1 = std::min(image.height(), static_cast<int>(area.Bottom() * dpr));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += Near(image.pixelColor(x, y), colour, tolerance);
    }
    return count;
}
