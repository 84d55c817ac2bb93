#pragma once

#include <QHash>
#include <QImage>

#include "../PaintPlan.h"
#include "FontResolver.h"

class QPainter;
class QWidget;

namespace ui::qt {

// Replays a paint plan with QPainter in DP; the painter's device scale takes care of
// the monitor's DPI.
class ScenePainter {
public:
    explicit ScenePainter(FontResolver& fonts) : fonts_(fonts) {}

    // Draws every primitive of the plan in order. `widget`, when given, lends the
    // button its style and palette.
    void Paint(QPainter& painter, const PaintPlan& plan, const QWidget* widget = nullptr);

    [[nodiscard]] FontResolver& Fonts() { return fonts_; }

private:
    void Draw(QPainter& p, const FillRectangle& fill);
    void Draw(QPainter& p, const StrokeRectangle& stroke);
    void Draw(QPainter& p, const WedgeShape& wedge);
    void Draw(QPainter& p, const PictureDraw& picture);
    void Draw(QPainter& p, const TextLine& line);
    void Draw(QPainter& p, const ButtonPanel& button, const QWidget* widget);
    [[nodiscard]] const QImage& Scaled(const TPicture& picture, QSize devicePixels, qreal ratio);
    [[nodiscard]] static QImage Decode(const TPicture& picture);

    FontResolver& fonts_;
    struct PictureEntry {
        QSize device;
        QImage image;  // shrunk to `device`
    };
    QHash<const void*, PictureEntry> pictures_;
};

}  // namespace ui::qt
