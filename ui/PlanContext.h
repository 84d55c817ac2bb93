#pragma once

#include <utility>

#include "PaintPlan.h"
#include "PlatformMetrics.h"

namespace ui {

class TForm;
class TextLayout;

// What a control plans its picture with: the plan it adds its primitives to, the
// window it stands in, and what the platform says. Planning the pictures alone, ahead
// of the first paint, there is neither a style nor a text layout.
class PlanContext {
public:
    PlanContext(PaintPlan& plan, const TForm& form, float deviceScale,
                const PlatformMetrics* platform, TextLayout* text)
        : plan_(plan), form_(form), deviceScale_(deviceScale), platform_(platform), text_(text) {}

    // The area being painted, client DP.
    [[nodiscard]] const RectF& Clip() const { return plan_.Clip; }
    // Emplaced: a primitive of any kind goes into the plan without a copy on the way.
    template <class Item>
    void Add(Item&& item) {
        plan_.Primitives.emplace_back(std::forward<Item>(item));
    }

    [[nodiscard]] const TForm& Form() const { return form_; }
    // Device pixels per DP in this paint (see PlatformMetrics::DeviceScale).
    [[nodiscard]] float DeviceScale() const { return deviceScale_; }
    [[nodiscard]] const PlatformMetrics* Platform() const { return platform_; }
    [[nodiscard]] TextLayout* Text() const { return text_; }

private:
    PaintPlan& plan_;
    const TForm& form_;
    float deviceScale_;
    const PlatformMetrics* platform_;
    TextLayout* text_;
};

}  // namespace ui
