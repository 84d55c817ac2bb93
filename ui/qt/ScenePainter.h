#pragma once

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

#include "../Form.h"
#include "../Image.h"
#include "../TextMetrics.h"
#include "FontResolver.h"

class QPainter;
class QWidget;

namespace ui {
class TButton;
class TImage;
class TLabel;
class TPie;
class TRectangle;
}  // namespace ui

namespace ui::qt {

// Draws a window's scene with QPainter in DP; the painter's device scale takes care of
// the monitor's DPI. Only reads the model.
class ScenePainter final : public TextMetrics {
public:
    // Paints every shown control that meets `clip` (client DP). `widget`, when given,
    // lends the button its style and palette.
    void Paint(QPainter& painter, const TForm& form, const RectF& clip,
               const QWidget* widget = nullptr);

    [[nodiscard]] float WrappedHeight(std::string_view utf8, const TFont& font,
                                      float width) override;

    // One line of a button's text and the box, in client DP, that it is drawn in.
    struct TextLine {
        QString text;
        QRectF box;
    };
    // The lines a button's text stands on: broken at words to the width of the style's
    // contents rectangle when the button wraps, the block centred in it. The button is
    // painted from exactly these.
    [[nodiscard]] std::vector<TextLine> ButtonLines(const TButton& button, bool pressed = false,
                                                    const QWidget* widget = nullptr);

    [[nodiscard]] FontResolver& Fonts() { return fonts_; }

    // The picture's size in its own pixels, read from its header; empty when its data
    // is not a picture.
    [[nodiscard]] QSize SourceSize(const TPicture& picture);

private:
    void PaintRectangle(QPainter& p, const TRectangle& r);
    void PaintPie(QPainter& p, const TPie& pie);
    void PaintImage(QPainter& p, const TImage& image);
    void PaintLabel(QPainter& p, const TLabel& label);
    void PaintButton(QPainter& p, const TButton& button, bool pressed, const QWidget* widget);
    [[nodiscard]] const QImage& Scaled(const TPicture& picture, QSize devicePixels, qreal ratio);
    [[nodiscard]] static QImage Decode(const TPicture& picture);

    FontResolver fonts_;
    struct PictureEntry {
        bool sourceRead = false;
        QSize source;
        QSize device;
        QImage image;  // shrunk to `device`
    };
    QHash<const void*, PictureEntry> pictures_;
};

}  // namespace ui::qt
