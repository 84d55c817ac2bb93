#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// A picture file against what a screen or an image shows of it, for the tests that
// read pixels through Qt: the file drawn as large as fits its box, centred, worked out
// here from the file alone, and how far the pixels shown are from that. Shared by the
// painter's tests and the real windows' tests.
namespace picture_match {

// The file as a window draws it: fitted to `box` (DP) at `scale` device pixels per DP,
// over `behind`. Each device pixel is the average of the part of the file it covers,
// as a careful scaler makes it; a host's own filter differs from it only in the
// blending at edges. `Origin` is the device pixel the image's top-left one stands on.
struct Drawn {
    QImage Image;
    QPoint Origin;
};

namespace detail {

// For each device pixel from `first` on, the share of it each source pixel covers: the
// source's `count` pixels stand `size` device pixels wide each from `start` on.
inline std::vector<std::vector<std::pair<int, double>>> Shares(int first, int pixels, double start,
                                                               double size, int count) {
    std::vector<std::vector<std::pair<int, double>>> shares(static_cast<size_t>(pixels));
    for (int d = 0; d < pixels; ++d) {
        const double from = first + d, to = from + 1;
        const int lo = std::max(0, static_cast<int>(std::floor((from - start) / size)));
        const int hi = std::min(count - 1, static_cast<int>(std::floor((to - start) / size)));
        for (int s = lo; s <= hi; ++s) {
            const double overlap =
                std::min(to, start + (s + 1) * size) - std::max(from, start + s * size);
            if (overlap > 0) shares[static_cast<size_t>(d)].emplace_back(s, overlap);
        }
    }
    return shares;
}

}  // namespace detail

inline Drawn Draw(const QImage& file, const QRectF& box, double scale, QRgb behind) {
    const QImage source = file.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double fit = std::min(box.width() / source.width(), box.height() / source.height());
    const double left = (box.x() + (box.width() - source.width() * fit) / 2) * scale;
    const double top = (box.y() + (box.height() - source.height() * fit) / 2) * scale;
    const double size = fit * scale;  // one source pixel, in device pixels
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    const int width = static_cast<int>(std::ceil(left + source.width() * size)) - x0;
    const int height = static_cast<int>(std::ceil(top + source.height() * size)) - y0;
    const auto across = detail::Shares(x0, width, left, size, source.width());
    const auto down = detail::Shares(y0, height, top, size, source.height());
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (const auto& [sy, wy] : down[static_cast<size_t>(y)]) {
                const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
                for (const auto& [sx, wx] : across[static_cast<size_t>(x)]) {
                    const QRgb c = row[sx];
                    const double w = wx * wy;
                    r += w * qRed(c);
                    g += w * qGreen(c);
                    b += w * qBlue(c);
                    a += w * qAlpha(c) / 255.0;
                }
            }
            const double rest = 1 - a;
            image.setPixel(x, y,
                           qRgb(static_cast<int>(std::lround(r + rest * qRed(behind))),
                                static_cast<int>(std::lround(g + rest * qGreen(behind))),
                                static_cast<int>(std::lround(b + rest * qBlue(behind)))));
        }
    }
    return {image, {x0, y0}};
}

// Each pixel of `area` as the mean of the 3 x 3 around it, by channel: what is left to
// compare once a host's own filter has blended thin lines into their neighbours.
template <class Pixel>
std::vector<double> Smoothed(const QRect& area, Pixel pixel) {
    const QRect around = area.adjusted(-1, -1, 1, 1);
    std::vector<double> raw(static_cast<size_t>(3 * around.width() * around.height()));
    for (int y = 0; y < around.height(); ++y) {
        for (int x = 0; x < around.width(); ++x) {
            const QRgb c = pixel(around.x() + x, around.y() + y);
            double* at = &raw[static_cast<size_t>(3 * (y * around.width() + x))];
            at[0] = qRed(c);
            at[1] = qGreen(c);
            at[2] = qBlue(c);
        }
    }
    std::vector<double> out(static_cast<size_t>(3 * area.width() * area.height()), 0.0);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            double* to = &out[static_cast<size_t>(3 * (y * area.width() + x))];
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 3; ++dx) {
                    const double* from =
                        &raw[static_cast<size_t>(3 * ((y + dy) * around.width() + x + dx))];
                    for (int c = 0; c < 3; ++c) to[c] += from[c] / 9;
                }
            }
        }
    }
    return out;
}

// How far what `shown(x, y)` shows over `area` (device pixels) is from `drawn` moved by
// `shift`, where only `behind` stands around it: the mean of every channel's
// difference, from 0 (alike) to 255.
template <class Shown>
double MeanDifference(const Drawn& drawn, Shown shown, QRgb behind, const QRect& area,
                      QPoint shift = {}) {
    const auto want = Smoothed(area, [&](int x, int y) {
        const QPoint inImage = QPoint(x, y) - drawn.Origin - shift;
        return drawn.Image.rect().contains(inImage) ? drawn.Image.pixel(inImage) : behind;
    });
    const auto got = Smoothed(area, shown);
    double sum = 0;
    for (size_t i = 0; i < want.size(); ++i) sum += std::abs(want[i] - got[i]);
    return want.empty() ? 0 : sum / static_cast<double>(want.size());
}

// How far a host's own filter and rounding leave a picture from the drawing, at most,
// as measured at one device pixel per DP: the Qt painter's 5.6 into an image and 6.6
// on screen, GDI+ under Wine 8.1 (it places a picture half a pixel further right and
// down). The logo two pixels off its place comes to 15 or more, scaled by 5 % to 20
// or more, another picture in its place to 49.
inline constexpr double tolerance = 10;

// Whether what is shown is the picture in its place: close to the drawing, and closer
// to it where it should stand than moved `step` device pixels any way. The tolerance
// leaves room for a host's filter; the drawing moved tells a picture two pixels off its
// place, which no filter makes.
struct Verdict {
    double Difference = 0;
    double Moved = 0;  // the least difference from the drawing moved
    [[nodiscard]] bool Holds(double limit) const {
        return Difference <= limit && Difference < Moved;
    }
};

template <class Shown>
Verdict Compare(const Drawn& drawn, Shown shown, QRgb behind, const QRect& area, int step = 2) {
    Verdict v{MeanDifference(drawn, shown, behind, area), 1e9};
    for (const QPoint shift :
         {QPoint(step, 0), QPoint(-step, 0), QPoint(0, step), QPoint(0, -step)}) {
        v.Moved = std::min(v.Moved, MeanDifference(drawn, shown, behind, area, shift));
    }
    return v;
}

}  // namespace picture_match
