#pragma once

#include "Control.h"

namespace ui {

struct TStrokeBrush {
    TAlphaColor Color = claBlack;
    float Thickness = 1;
};

// A filled, outlined shape. The outline lies inside the box, so a shape never paints
// beyond its bounds however thick its stroke.
class TShape : public TControl {
public:
    using TControl::TControl;

    [[nodiscard]] TAlphaColor Fill() const { return fill_; }
    [[nodiscard]] const TStrokeBrush& Stroke() const { return stroke_; }
    void SetFill(TAlphaColor c) {
        fill_ = c;
        Repaint();
    }
    void SetStroke(TStrokeBrush s) {
        stroke_ = s;
        Repaint();
    }

private:
    TAlphaColor fill_ = claWhite;
    TStrokeBrush stroke_;
};

class TRectangle final : public TShape {
public:
    using TShape::TShape;
    void Plan(PlanContext& context) const override;
};

// A wedge of the ellipse inscribed in the box, from StartAngle sweeping to EndAngle;
// degrees, 0 at 3 o'clock, clockwise positive.
class TPie final : public TShape {
public:
    using TShape::TShape;

    [[nodiscard]] float StartAngle() const { return startAngle_; }
    [[nodiscard]] float EndAngle() const { return endAngle_; }
    void SetStartAngle(float a);
    void SetEndAngle(float a);

    bool SetAnimatedValue(std::string_view property, float value) override;
    void Plan(PlanContext& context) const override;

private:
    float startAngle_ = 0;
    float endAngle_ = -90;
};

}  // namespace ui
