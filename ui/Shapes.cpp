#include "Shapes.h"

namespace ui {

void TPie::SetStartAngle(float a) {
    if (a == startAngle_) return;
    startAngle_ = a;
    Repaint();
}

void TPie::SetEndAngle(float a) {
    if (a == endAngle_) return;
    endAngle_ = a;
    Repaint();
}

bool TPie::SetAnimatedValue(std::string_view property, float value) {
    if (property == "StartAngle") {
        SetStartAngle(value);
        return true;
    }
    if (property == "EndAngle") {
        SetEndAngle(value);
        return true;
    }
    return TShape::SetAnimatedValue(property, value);
}

}  // namespace ui
