#include "ScenePainter.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "StyleMetrics.h"

namespace ui::qt {

namespace {

// A picture's device pixels, as Draw rounds them.
QSize DevicePixels(const RectF& box, qreal ratio) {
    return {static_cast<int>(std::lround(box.Width * ratio)),
            static_cast<int>(std::lround(box.Height * ratio))};
}

QColor ToQColor(TAlphaColor c) { return QColor::fromRgba(static_cast<QRgb>(c)); }

QRectF ToQRectF(const RectF& r) { return {r.Left, r.Top, r.Width, r.Height}; }

QPen StrokePen(TAlphaColor color, float thickness) {
    QPen pen(ToQColor(color), thickness);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}  // namespace

void ScenePainter::Paint(QPainter& painter, const PaintPlan& plan, const QWidget* widget) {
    Paint(painter, plan, std::nullopt, widget);
}

void ScenePainter::Paint(QPainter& painter, const PaintPlan& plan, const RectF& area,
                         const QWidget* widget) {
    Paint(painter, plan, std::optional<RectF>(area), widget);
}

void ScenePainter::Paint(QPainter& painter, const PaintPlan& plan, const std::optional<RectF>& area,
                         const QWidget* widget) {
    SetHints(painter);
    for (const Primitive& primitive : plan.Primitives) {
        if (area && !PaintedBounds(primitive).Intersects(*area)) continue;
        Draw(painter, primitive, widget);
    }
}

void ScenePainter::Paint(QPainter& painter, const Primitive& primitive, const QWidget* widget) {
    SetHints(painter);
    Draw(painter, primitive, widget);
}

void ScenePainter::SetHints(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void ScenePainter::Draw(QPainter& painter, const Primitive& primitive, const QWidget* widget) {
    std::visit(
        [&](const auto& item) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, ButtonPanel>) {
                Draw(painter, item, widget);
            } else {
                Draw(painter, item);
            }
        },
        primitive);
}

void ScenePainter::Draw(QPainter& p, const FillRectangle& fill) {
    p.fillRect(ToQRectF(fill.Box), ToQColor(fill.Color));
}

void ScenePainter::Draw(QPainter& p, const StrokeRectangle& stroke) {
    p.setPen(StrokePen(stroke.Color, stroke.Thickness));
    p.setBrush(Qt::NoBrush);
    p.drawRect(ToQRectF(stroke.Path));
}

void ScenePainter::Draw(QPainter& p, const WedgeShape& wedge) {
    if (DrawKept(p, wedge)) return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(wedge.Outline.size()));
    for (const PointF& point : wedge.Outline) polygon.append(QPointF(point.X, point.Y));
    if (wedge.Thickness > 0) {
        p.setPen(StrokePen(wedge.Stroke, wedge.Thickness));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(ToQColor(wedge.Fill));
    p.drawPolygon(polygon);
}

qreal ScenePainter::KeepingScale(const QPainter& p) {
    // Only where the device's pixels are the painter's, moved by whole pixels and
    // scaled alike both ways by a scale of a few binary digits (1, 1.5, 2): there every
    // point lands, exactly, a whole number of pixels from where the copy's drawing put
    // it. At a window's fitted scale (0.965) the rounding differs with the place.
    const QTransform& world = p.worldTransform();
    const qreal scale = world.m11();
    const qreal steps = scale * 256;
    if (!p.device() || p.device()->devicePixelRatioF() != 1 || world.type() > QTransform::TxScale ||
        world.m22() != scale || steps != std::floor(steps) ||
        world.dx() != std::floor(world.dx()) || world.dy() != std::floor(world.dy())) {
        return 0;
    }
    return scale;
}

ScenePainter::KeptPixels ScenePainter::Keep(const RectF& reach, qreal scale, QColor under,
                                            const std::function<void(QPainter&)>& draw) {
    // One more pixel all round for the antialiased rim.
    const QRect device =
        QRectF(reach.Left * scale, reach.Top * scale, reach.Width * scale, reach.Height * scale)
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1);
    if (device.isEmpty()) return {};
    QImage image(device.size(),
                 under.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    QPainter on(&image);
    SetHints(on);
    on.translate(-device.x(), -device.y());
    on.scale(scale, scale);
    draw(on);
    on.end();
    return {std::move(image), device.topLeft()};
}

void ScenePainter::CopyKept(QPainter& p, const KeptPixels& kept) {
    if (kept.image.isNull()) return;
    const QTransform& world = p.worldTransform();
    p.save();
    p.setWorldTransform(QTransform::fromTranslate(world.dx(), world.dy()));
    p.drawImage(kept.at, kept.image);
    p.restore();
}

template <class Key>
bool ScenePainter::CopyIfBack(QPainter& p, Cache<Key>& cache, Key key,
                              const std::function<KeptPixels()>& keep) {
    std::optional<KeptPixels>* kept = cache.Find(key);
    if (!kept) {
        cache.Insert(std::move(key), std::nullopt);
        return false;
    }
    if (!*kept) *kept = keep();
    CopyKept(p, **kept);
    return true;
}

bool ScenePainter::DrawKept(QPainter& p, const WedgeShape& wedge) {
    if (wedge.Backdrop == claNull) return false;
    const qreal scale = KeepingScale(p);
    if (scale == 0) return false;
    // A wedge seen for the first time is most likely one frame of the pie's sweep, never
    // to come again: drawn as it is, only its key kept. Seen again, it is worth a copy.
    return CopyIfBack(p, wedges_, WedgeKey{wedge, scale}, [&] {
        WedgeShape plain = wedge;
        plain.Backdrop = claNull;
        return Keep(PaintedBounds(wedge), scale, ToQColor(wedge.Backdrop),
                    [&](QPainter& on) { Draw(on, plain); });
    });
}

bool ScenePainter::DrawKept(QPainter& p, const TextLine& line) {
    const qreal scale = KeepingScale(p);
    if (scale == 0 || line.Font.Size * scale < largeGlyphs) return false;
    // A line seen once may be one place of a sliding cue: drawn as it is. Kept over
    // nothing and blended onto whatever lies beneath, its coverage puts down the very
    // pixels that filling the glyphs' outlines there would.
    return CopyIfBack(p, keptLines_, LineKey{line, scale}, [&] {
        return Keep(PaintedBounds(line), scale, Qt::transparent,
                    [&](QPainter& on) { DrawShaped(on, line); });
    });
}

QImage ScenePainter::Decode(const TPicture& picture) {
    QBuffer buffer;
    // Read where the program carries it, without a copy.
    buffer.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(picture.Data),
                                           static_cast<qsizetype>(picture.Size)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The data is known to be PNG: no image format plugin need be loaded to guess.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // In place: converting into a copy would hold the picture twice.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QImage ScenePainter::Shrunk(const TPicture& picture, QSize devicePixels, qreal ratio) {
    QImage image =
        Decode(picture).scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

void ScenePainter::Prefetch(const std::vector<PictureDraw>& pictures, qreal ratio) {
    for (const PictureDraw& draw : pictures) {
        if (!draw.Picture) continue;
        const QSize size = DevicePixels(draw.Box, ratio);
        PictureEntry& entry = pictures_[draw.Picture];
        if (size.isEmpty() || (entry.device == size && entry.ratio == ratio)) continue;
        entry.device = size;
        entry.ratio = ratio;
        entry.over.Clear();
        entry.image = QImage();
        // QImage is reentrant: decoding and shrinking need nothing of the GUI thread.
        entry.pending = std::async(std::launch::async, &ScenePainter::Shrunk,
                                   std::cref(*draw.Picture), size, ratio)
                            .share();
    }
}

QImage ScenePainter::Flattened(const QImage& image, TAlphaColor backdrop) {
    // Blended as a paint would blend it over the backdrop's fill, pixel for pixel: the
    // copy then puts the same pixels on screen, opaque, so drawing it is a plain copy.
    QImage pixels = image;
    pixels.setDevicePixelRatio(1);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(ToQColor(backdrop));
    QPainter p(&flat);
    p.drawImage(QPointF(0, 0), pixels);
    p.end();
    flat.setDevicePixelRatio(image.devicePixelRatio());
    return flat;
}

// Pictures are shrunk once to the device pixels they cover, with a proper filter:
// drawing a big bitmap scaled down on every paint would alias and cost time. Only the
// shrunk copy is kept, and that drawn over the backdrops it lies on; the full one is
// decoded again in the rare case that the window moves to a screen of another scale.
const QImage& ScenePainter::Scaled(const TPicture& picture, QSize devicePixels, qreal ratio,
                                   TAlphaColor backdrop) {
    PictureEntry& entry = pictures_[&picture];
    if (entry.device != devicePixels || entry.ratio != ratio) {
        entry.device = devicePixels;
        entry.ratio = ratio;
        entry.pending = {};
        entry.over.Clear();
        entry.image = Shrunk(picture, devicePixels, ratio);
    }
    if (entry.pending.valid()) {
        entry.image = entry.pending.get();
        entry.pending = {};
    }
    if (backdrop == claNull || entry.image.isNull()) return entry.image;
    if (const QImage* over = entry.over.Find(backdrop)) return *over;
    return entry.over.Insert(backdrop, Flattened(entry.image, backdrop));
}

void ScenePainter::Draw(QPainter& p, const PictureDraw& picture) {
    if (!picture.Picture) return;
    // The shrunk copy goes on screen pixel for pixel, at whole device pixels: a plain
    // copy, sharp and cheap. At a fractional place or size every paint would resample
    // it again, filtered, on helper threads. Device pixels per DP: the device's ratio
    // times the painter's own scale (a window shrunk to fit its screen).
    const qreal ratio =
        (p.device() ? p.device()->devicePixelRatioF() : 1.0) * p.worldTransform().m11();
    auto devicePixels = [ratio](float dp) { return static_cast<int>(std::lround(dp * ratio)); };
    const QSize size = DevicePixels(picture.Box, ratio);
    if (size.isEmpty()) return;
    const QPointF at(devicePixels(picture.Box.Left) / ratio, devicePixels(picture.Box.Top) / ratio);
    p.drawImage(at, Scaled(*picture.Picture, size, ratio, picture.Backdrop));
}

// The glyphs and their places as drawText would find them, from the same layout
// engine; a run's glyphs are placed from the line's top, so its baseline lies one
// ascent below the origin the run is drawn at.
const ScenePainter::ShapedLine& ScenePainter::Shaped(const TextLine& line) {
    std::string key = line.Font.Face + '/' + std::to_string(line.Font.Size) + '/' + line.Text;
    if (const ShapedLine* kept = lines_.Find(key)) return *kept;
    const QString text = QString::fromStdString(line.Text);
    QTextLayout layout(text, fonts_.Font(line.Font));
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    layout.endLayout();
    ShapedLine shaped;
    if (laid.isValid()) {
        shaped.runs = layout.glyphRuns();
        shaped.ascent = laid.ascent();
    }
    return lines_.Insert(std::move(key), std::move(shaped));
}

void ScenePainter::Draw(QPainter& p, const TextLine& line) {
    if (!DrawKept(p, line)) DrawShaped(p, line);
}

void ScenePainter::DrawShaped(QPainter& p, const TextLine& line) {
    const ShapedLine& shaped = Shaped(line);
    p.setPen(ToQColor(line.Color));
    const QPointF origin(line.Box.Left, line.Baseline - shaped.ascent);
    for (const QGlyphRun& run : shaped.runs) p.drawGlyphRun(origin, run);
}

void ScenePainter::Draw(QPainter& p, const ButtonPanel& button, const QWidget* widget) {
    // The panel's look as the style draws it, at the device pixels it covers: a press
    // or a release then costs a copy, where the style would draw its gradients,
    // rounded frame and text again while the click waits behind the paint.
    const QTransform& world = p.worldTransform();
    if (world.type() > QTransform::TxScale || world.m11() != world.m22() || world.dx() != 0 ||
        world.dy() != 0) {
        DrawPanel(p, button, widget);
        return;
    }
    const qreal deviceRatio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const qreal ratio = deviceRatio * world.m11();
    const QStyle* style = StyleMetrics::StyleOf(widget);
    const qint64 palette = (widget ? widget->palette() : QApplication::palette()).cacheKey();
    PanelKey key{button, deviceRatio, world.m11(), style, palette};
    const QImage* cached = panels_.Find(key);
    // The device pixels the panel can touch, on the device's own grid, so that the
    // copy lands pixel for pixel where the style would have drawn.
    const RectF reach = PaintedBounds(button);
    const QRect device =
        QRectF(reach.Left * ratio, reach.Top * ratio, reach.Width * ratio, reach.Height * ratio)
            .toAlignedRect();
    if (device.isEmpty()) return;
    if (!cached) {
        QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(deviceRatio);
        image.fill(Qt::transparent);
        QPainter panel(&image);
        SetHints(panel);
        panel.translate(-device.x() / deviceRatio, -device.y() / deviceRatio);
        panel.scale(world.m11(), world.m11());
        DrawPanel(panel, button, widget);
        panel.end();
        cached = &panels_.Insert(std::move(key), std::move(image));
    }
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(device.x() / deviceRatio, device.y() / deviceRatio), *cached);
    p.restore();
}

std::size_t ScenePainter::PanelHash::operator()(const PanelKey& key) const {
    const RectF& box = key.panel.Box;
    std::size_t hash = std::hash<float>{}(box.Left) ^ (std::hash<float>{}(box.Top) << 1U) ^
                       (std::hash<qreal>{}(key.deviceRatio * key.scale) << 2U);
    return hash ^ ((key.panel.Pressed ? 1U : 0U) | (key.panel.Active ? 2U : 0U) |
                   (key.panel.Focused ? 4U : 0U));
}

void ScenePainter::DrawPanel(QPainter& p, const ButtonPanel& button, const QWidget* widget) {
    // A push button control does not wrap its text: draw the style's panel, then the
    // lines placed inside the style's own contents rectangle.
    QStyleOptionButton option =
        StyleMetrics::ButtonOption(button.Box, button.Pressed, button.Active, widget);
    if (button.Focused) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    QStyle* style = StyleMetrics::StyleOf(widget);
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &p, widget);
    for (const TextLine& line : button.Lines) Draw(p, line);
    if (button.Focused) {
        // The style's own focus frame, where a QPushButton with the focus has it.
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_PushButtonFocusRect, &option, widget);
        focus.backgroundColor = option.palette.color(QPalette::Button);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, widget);
    }
}

}  // namespace ui::qt
