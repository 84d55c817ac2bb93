#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace window_test {

// One screenshot of a program's window with its frame, read through the client area:
// coordinates are client pixels, (0,0) its top-left corner.
class Shot {
public:
    using Time = std::chrono::steady_clock::time_point;

    Shot() = default;
    // `image` shows the screen from `origin` (root coordinates) on; `client` is where the
    // client area was on the root.
    Shot(QImage image, QPoint origin, QRect client, Time taken)
        : screen_(std::move(image)), origin_(origin), client_(client), taken_(taken) {}

    [[nodiscard]] bool Valid() const { return !screen_.isNull(); }
    [[nodiscard]] QRect Client() const { return client_; }
    [[nodiscard]] Time Taken() const { return taken_; }
    [[nodiscard]] const QImage& Screen() const { return screen_; }

    // The colour at a client pixel; black outside the shot.
    [[nodiscard]] QRgb At(int x, int y) const {
        const int sx = client_.x() - origin_.x() + x, sy = client_.y() - origin_.y() + y;
        if (sx < 0 || sy < 0 || sx >= screen_.width() || sy >= screen_.height())
            return qRgb(0, 0, 0);
        return reinterpret_cast<const QRgb*>(screen_.constScanLine(sy))[sx];
    }

    // Pixels of `area` (client coordinates) for which `is` holds.
    template <class Is>
    [[nodiscard]] int Count(QRect area, Is is) const {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) n += is(At(x, y)) ? 1 : 0;
        }
        return n;
    }

    // The smallest rectangle holding every pixel of `area` for which `is` holds.
    template <class Is>
    [[nodiscard]] std::optional<QRect> Bounds(QRect area, Is is) const {
        int left = area.right() + 1, right = area.left() - 1;
        int top = area.bottom() + 1, bottom = area.top() - 1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!is(At(x, y))) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < left) return std::nullopt;
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // Writes the whole shot as a PNG.
    bool Save(const std::string& path) const {
        return screen_.save(QString::fromStdString(path), "PNG");
    }

private:
    QImage screen_;
    QPoint origin_;
    QRect client_;
    Time taken_{};
};

}  // namespace window_test
