#include "ScenePainter.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QWidget>
#include <cmath>

#include "../Button.h"
#include "../Geometry.h"
#include "../Image.h"
#include "../Label.h"
#include "../Shapes.h"

namespace ui::qt {

namespace {

QColor ToQColor(TAlphaColor c) {
    return QColor::fromRgba(static_cast<QRgb>(c));
}

QRectF ToQRectF(const RectF& r) { return {r.Left, r.Top, r.Width, r.Height}; }

QString ToQString(const std::string& s) { return QString::fromStdString(s); }

// The outline sits inside the box: a pen of width t strokes the box shrunk by t/2.
QRectF StrokeRect(const RectF& box, float thickness) {
    const qreal half = thickness / 2.0;
    return ToQRectF(box).adjusted(half, half, -half, -half);
}

QPen StrokePen(const TStrokeBrush& stroke) {
    QPen pen(ToQColor(stroke.Color), stroke.Thickness);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}  // namespace

void ScenePainter::Paint(QPainter& painter, const TForm& form, const RectF& clip,
                         const QWidget* widget) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    form.ForEachToPaint(clip, [&](TControl& control) {
        if (const auto* r = dynamic_cast<const TRectangle*>(&control)) {
            PaintRectangle(painter, *r);
        } else if (const auto* pie = dynamic_cast<const TPie*>(&control)) {
            PaintPie(painter, *pie);
        } else if (const auto* image = dynamic_cast<const TImage*>(&control)) {
            PaintImage(painter, *image);
        } else if (const auto* label = dynamic_cast<const TLabel*>(&control)) {
            PaintLabel(painter, *label);
        } else if (const auto* button = dynamic_cast<const TButton*>(&control)) {
            PaintButton(painter, *button, form.Pressed() == button, widget);
        }
    });
}

void ScenePainter::PaintRectangle(QPainter& p, const TRectangle& r) {
    const RectF box = r.AbsoluteRect();
    p.fillRect(ToQRectF(box), ToQColor(r.Fill()));
    if (r.Stroke().Thickness <= 0) return;
    p.setPen(StrokePen(r.Stroke()));
    p.setBrush(Qt::NoBrush);
    p.drawRect(StrokeRect(box, r.Stroke().Thickness));
}

void ScenePainter::PaintPie(QPainter& p, const TPie& pie) {
    const float sweep = PieSweep(pie.StartAngle(), pie.EndAngle());
    if (sweep == 0) return;
    const QRectF oval = StrokeRect(pie.AbsoluteRect(), pie.Stroke().Thickness);
    QPainterPath path;
    if (std::abs(sweep) >= 360) {
        path.addEllipse(oval);
    } else {
        // Qt counts angles anticlockwise; ours run clockwise.
        path.moveTo(oval.center());
        path.arcTo(oval, -pie.StartAngle(), -sweep);
        path.closeSubpath();
    }
    p.setPen(StrokePen(pie.Stroke()));
    p.setBrush(ToQColor(pie.Fill()));
    p.drawPath(path);
}

namespace {

void OpenPng(const TPicture& picture, QBuffer& buffer, QImageReader& reader) {
    // Read where the program carries it, without a copy.
    buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(picture.Data),
                                           static_cast<qsizetype>(picture.Size)));
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat("png");
    // The data is known to be PNG: no image format plugin need be loaded to guess.
    reader.setAutoDetectImageFormat(false);
}

}  // namespace

QSize ScenePainter::SourceSize(const TPicture& picture) {
    PictureEntry& entry = pictures_[&picture];
    if (!entry.sourceRead) {
        entry.sourceRead = true;
        QBuffer buffer;
        QImageReader reader;
        OpenPng(picture, buffer, reader);
        entry.source = reader.size();
    }
    return entry.source;
}

QImage ScenePainter::Decode(const TPicture& picture) {
    QBuffer buffer;
    QImageReader reader;
    OpenPng(picture, buffer, reader);
    QImage image = reader.read();
    // In place: converting into a copy would hold the picture twice.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Pictures are shrunk once to the device pixels they cover, with a proper filter:
// drawing a big bitmap scaled down on every paint would alias and cost time. Only the
// shrunk copy is kept; the full one is decoded again in the rare case that the window
// moves to a screen of another scale.
const QImage& ScenePainter::Scaled(const TPicture& picture, QSize devicePixels, qreal ratio) {
    PictureEntry& entry = pictures_[&picture];
    if (entry.device != devicePixels || entry.image.devicePixelRatio() != ratio) {
        entry.device = devicePixels;
        entry.image = Decode(picture).scaled(devicePixels, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        entry.image.setDevicePixelRatio(ratio);
    }
    return entry.image;
}

void ScenePainter::PaintImage(QPainter& p, const TImage& image) {
    const TPicture* picture = image.Bitmap();
    if (!picture) return;
    const QSize source = SourceSize(*picture);
    if (source.isEmpty()) return;
    const RectF fit = FitRect(image.AbsoluteRect(), static_cast<float>(source.width()),
                              static_cast<float>(source.height()));
    // The shrunk copy goes on screen pixel for pixel, at whole device pixels: a plain
    // copy, sharp and cheap. At a fractional place or size every paint would resample
    // it again, filtered, on helper threads.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    auto devicePixels = [ratio](float dp) { return static_cast<int>(std::lround(dp * ratio)); };
    const QSize size(devicePixels(fit.Width), devicePixels(fit.Height));
    if (size.isEmpty()) return;
    const QPointF at(devicePixels(fit.Left) / ratio, devicePixels(fit.Top) / ratio);
    p.drawImage(at, Scaled(*picture, size, ratio));
}

void ScenePainter::PaintLabel(QPainter& p, const TLabel& label) {
    p.setFont(fonts_.Resolve(label.Font()));
    p.setPen(ToQColor(label.FontColor()));
    p.drawText(ToQRectF(label.AbsoluteRect()), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
               ToQString(label.Text()));
}

namespace {

QStyleOptionButton ButtonOption(const TButton& button, bool pressed, const QWidget* widget) {
    QStyleOptionButton option;
    option.rect = ToQRectF(button.AbsoluteRect()).toAlignedRect();
    option.palette = widget ? widget->palette() : QApplication::palette();
    option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (widget && widget->isActiveWindow()) option.state |= QStyle::State_Active;
    return option;
}

QStyle* StyleOf(const QWidget* widget) { return widget ? widget->style() : QApplication::style(); }

}  // namespace

void ScenePainter::PaintButton(QPainter& p, const TButton& button, bool pressed,
                               const QWidget* widget) {
    const QStyleOptionButton option = ButtonOption(button, pressed, widget);
    // A push button control does not wrap its text: draw the style's panel, then the
    // lines of the text inside the style's own contents rectangle.
    StyleOf(widget)->drawControl(QStyle::CE_PushButtonBevel, &option, &p, widget);
    p.setFont(fonts_.Resolve(button.Font()));
    p.setPen(option.palette.color(QPalette::ButtonText));
    for (const TextLine& line : ButtonLines(button, pressed, widget)) {
        p.drawText(line.box, Qt::AlignHCenter | Qt::AlignTop, line.text);
    }
}

std::vector<ScenePainter::TextLine> ScenePainter::ButtonLines(const TButton& button, bool pressed,
                                                              const QWidget* widget) {
    const QStyleOptionButton option = ButtonOption(button, pressed, widget);
    QStyle* style = StyleOf(widget);
    QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
    if (pressed) {
        contents.translate(style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, widget),
                           style->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, widget));
    }
    const QFont& font = fonts_.Resolve(button.Font());
    QString text = ToQString(button.Text());
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption textOption(Qt::AlignHCenter);
    textOption.setWrapMode(button.WordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(textOption);
    // Lines follow one another as QPainter::drawText stacks them: each after the
    // font's leading, on a whole pixel.
    const qreal leading = std::max<qreal>(0, QFontMetricsF(font).leading());
    qreal height = -leading;
    std::vector<TextLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(contents.width());
        height = std::ceil(height + leading);
        // The spaces a line breaks after take no room: the line is centred without them.
        QString lineText = text.mid(line.textStart(), line.textLength());
        while (!lineText.isEmpty() && lineText.back().isSpace()) lineText.chop(1);
        lines.push_back(
            {lineText, QRectF(contents.left(), height, contents.width(), line.height())});
        height += line.height();
    }
    layout.endLayout();
    const qreal top = contents.top() + (contents.height() - height) / 2;
    for (TextLine& line : lines) line.box.translate(0, top);
    return lines;
}

float ScenePainter::WrappedHeight(std::string_view utf8, const TFont& font, float width) {
    const QFontMetricsF metrics(fonts_.Resolve(font));
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text);
    return static_cast<float>(std::ceil(std::max(bounds.height(), metrics.height())));
}

}  // namespace ui::qt
