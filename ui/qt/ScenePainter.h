#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../PaintPlan.h"
#include "../RecurringCache.h"
#include "FontResolver.h"

class QPainter;
class QStyle;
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
    // Only the primitives of the plan whose pixels can reach `area` (DP).
    void Paint(QPainter& painter, const PaintPlan& plan, const RectF& area, const QWidget* widget);
    // One primitive alone, over whatever the painter's device holds.
    void Paint(QPainter& painter, const Primitive& primitive, const QWidget* widget);

    // Starts decoding and shrinking, on another processor, the pictures the first
    // paint will draw at `ratio` device pixels per DP, so that the paint finds them
    // ready instead of doing the work itself after the fonts.
    void Prefetch(const std::vector<PictureDraw>& pictures, qreal ratio);

    [[nodiscard]] FontResolver& Fonts() { return fonts_; }

private:
    void Paint(QPainter& painter, const PaintPlan& plan, const std::optional<RectF>& area,
               const QWidget* widget);
    static void SetHints(QPainter& painter);
    void Draw(QPainter& painter, const Primitive& primitive, const QWidget* widget);
    void Draw(QPainter& p, const FillRectangle& fill);
    void Draw(QPainter& p, const StrokeRectangle& stroke);
    void Draw(QPainter& p, const WedgeShape& wedge);
    void Draw(QPainter& p, const PictureDraw& picture);
    void Draw(QPainter& p, const TextLine& line);
    void Draw(QPainter& p, const ButtonPanel& button, const QWidget* widget);
    void DrawPanel(QPainter& p, const ButtonPanel& button, const QWidget* widget);
    [[nodiscard]] const QImage& Scaled(const TPicture& picture, QSize devicePixels, qreal ratio,
                                       TAlphaColor backdrop);
    [[nodiscard]] static QImage Decode(const TPicture& picture);
    struct ShapedLine {
        QList<QGlyphRun> runs;
        qreal ascent = 0;  // of the laid-out line: its runs' baseline below their origin
    };
    [[nodiscard]] const ShapedLine& Shaped(const TextLine& line);

    FontResolver& fonts_;
    struct PictureEntry {
        QSize device;
        qreal ratio = 0;
        QImage image;  // shrunk to `device`
        // The same, still being made on another thread.
        std::shared_future<QImage> pending;
        // The same drawn over the last backdrops it was shown on: the board, and the
        // frame a click puts behind it; a third colour takes the place of the one shown
        // longest ago.
        RecurringCache<TAlphaColor, QImage> over{2};
    };
    [[nodiscard]] static QImage Shrunk(const TPicture& picture, QSize devicePixels, qreal ratio);
    [[nodiscard]] static QImage Flattened(const QImage& image, TAlphaColor backdrop);
    std::unordered_map<const void*, PictureEntry> pictures_;
    // Text shaped once, by face and text: shaping, with the search of the fallback
    // faces for every character, cost more than drawing the glyphs themselves. Texts
    // change rarely; a program that showed ever new ones keeps the recent.
    RecurringCache<std::string, ShapedLine> lines_{256};
    // Button panels drawn once per look, at a device ratio and a scale of the painter's
    // own, by a style in a palette: the few looks of a window's buttons, pressed or
    // not, active or not, focused or not.
    struct PanelKey {
        ButtonPanel panel;
        qreal deviceRatio = 0;
        qreal scale = 0;
        const QStyle* style = nullptr;
        qint64 palette = 0;
        friend bool operator==(const PanelKey&, const PanelKey&) = default;
    };
    struct PanelHash {
        std::size_t operator()(const PanelKey& key) const;
    };
    RecurringCache<PanelKey, QImage, PanelHash> panels_{16};
    // A wedge drawn once over its backdrop at a scale, on its own device pixels: the
    // stroke of its outline costs more than the copy, and the pie's full circle comes
    // back at every answer, a few hundred frames apart. Placed by whole device pixels,
    // its pixels are those it would have drawn on the device over the same colour.
    struct WedgeKey {
        WedgeShape wedge;
        qreal scale = 0;
        friend bool operator==(const WedgeKey&, const WedgeKey&) = default;
        struct Hash {
            std::size_t operator()(const WedgeKey& key) const {
                return HashOf(key.wedge, key.scale);
            }
        };
    };
    // Pixels drawn once, on their own device pixels, and copied from then on.
    struct KeptPixels {
        QImage image;
        QPoint at;  // its top left, in device pixels from the painter's origin
    };
    // The painter's scale where kept pixels land exactly as drawing would put them, or 0.
    [[nodiscard]] static qreal KeepingScale(const QPainter& p);
    // What `draw` puts over `under` within `reach` (DP) at `scale`.
    [[nodiscard]] static KeptPixels Keep(const RectF& reach, qreal scale, QColor under,
                                         const std::function<void(QPainter&)>& draw);
    static void CopyKept(QPainter& p, const KeptPixels& kept);
    // None for a key seen only once.
    template <class Key>
    using Cache = RecurringCache<Key, std::optional<KeptPixels>, typename Key::Hash>;
    // Copies what was kept for `key`, kept by `keep` the first time it comes back;
    // false, the key only remembered, the first time it comes.
    template <class Key>
    bool CopyIfBack(QPainter& p, Cache<Key>& cache, Key key,
                    const std::function<KeptPixels()>& keep);
    [[nodiscard]] bool DrawKept(QPainter& p, const WedgeShape& wedge);
    Cache<WedgeKey> wedges_{2, 2, 1024};
    // A large line kept the same way, over nothing: the raster engine caches no glyph
    // of this many device pixels and fills each one's outline at every paint, the cost
    // of a quarter of a millisecond for "Time Up" on a projector's stage, where it comes
    // back over the pie at every answer.
    static constexpr qreal largeGlyphs = 64;
    struct LineKey {
        TextLine line;
        qreal scale = 0;
        friend bool operator==(const LineKey&, const LineKey&) = default;
        struct Hash {
            std::size_t operator()(const LineKey& key) const { return HashOf(key.line, key.scale); }
        };
    };
    [[nodiscard]] bool DrawKept(QPainter& p, const TextLine& line);
    void DrawShaped(QPainter& p, const TextLine& line);
    Cache<LineKey> keptLines_{2, 2, 1024};
};

}  // namespace ui::qt
