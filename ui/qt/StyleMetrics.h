#pragma once

#include <QStyleOptionButton>

#include "../PlatformMetrics.h"

class QStyle;
class QWidget;

namespace ui::qt {

// What the widget's style says about push buttons, for a paint of that widget at
// `deviceScale` device pixels per DP; the application's style when there is no widget
// (an offscreen render).
class StyleMetrics final : public PlatformMetrics {
public:
    explicit StyleMetrics(const QWidget* widget = nullptr, float deviceScale = 1)
        : widget_(widget), deviceScale_(deviceScale) {}

    [[nodiscard]] ButtonLook Button(const RectF& box, bool pressed) const override;
    [[nodiscard]] bool WindowActive() const override;
    [[nodiscard]] float DeviceScale() const override { return deviceScale_; }

    // The style's description of a push button in a state.
    [[nodiscard]] static QStyleOptionButton ButtonOption(const RectF& box, bool pressed,
                                                         bool active, const QWidget* widget);
    [[nodiscard]] static QStyle* StyleOf(const QWidget* widget);

private:
    const QWidget* widget_;
    float deviceScale_;
};

}  // namespace ui::qt
