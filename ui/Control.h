#pragma once

#include <functional>
#include <string>

#include "Component.h"
#include "Types.h"

namespace ui {

class PlanContext;

using TNotifyEvent = std::function<void(TComponent* Sender)>;
// A key going down; its repeats never call it.
using TKeyEvent = std::function<void(TComponent* Sender, Key key)>;

// A visual object: a box at a float position relative to its parent. Every change
// that alters what is on screen asks the window to repaint the area concerned.
class TControl : public TComponent {
public:
    using TComponent::TComponent;

    [[nodiscard]] TControl* AsControl() override { return this; }

    [[nodiscard]] PointF Position() const { return position_; }
    [[nodiscard]] float Width() const { return width_; }
    [[nodiscard]] float Height() const { return height_; }
    void SetPosition(PointF p) { SetBounds({p.X, p.Y, width_, height_}); }
    void SetPositionX(float x) { SetBounds({x, position_.Y, width_, height_}); }
    void SetPositionY(float y) { SetBounds({position_.X, y, width_, height_}); }
    void SetWidth(float w) { SetBounds({position_.X, position_.Y, w, height_}); }
    void SetHeight(float h) { SetBounds({position_.X, position_.Y, width_, h}); }
    void SetBounds(RectF r);

    // A hidden control is neither painted nor clicked, and neither are its children.
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible itself and every ancestor visible.
    [[nodiscard]] bool IsShown() const;

    // Whether clicks stop here; when off, they reach whatever lies underneath.
    [[nodiscard]] bool HitTest() const { return hitTest_; }
    void SetHitTest(bool on) { hitTest_ = on; }

    // Whether the control takes the keyboard focus; pictures and labels do not.
    [[nodiscard]] virtual bool TakesFocus() const { return false; }

    [[nodiscard]] TAlignLayout Align() const { return align_; }
    void SetAlign(TAlignLayout align);

    TNotifyEvent OnClick;

    // The box in window client coordinates.
    [[nodiscard]] RectF AbsoluteRect() const;
    // What the control may paint, in client coordinates: its box plus the little
    // that antialiasing spills over the edge.
    [[nodiscard]] virtual RectF PaintArea() const { return AbsoluteRect().Inflated(1); }

    // Asks for this control to be painted again.
    void Repaint();

    // Adds what the control draws, in client DP, to the plan of a paint that it meets.
    virtual void Plan(PlanContext& /*context*/) const {}
    // Calls `text` with every text the control shows or will show, in its font.
    virtual void ForEachText(
        const std::function<void(const std::string&, const TFont&)>& /*text*/) const {}
    // The same for every control below `root`, in tree order.
    static void ForEachTextBelow(const TComponent& root,
                                 const std::function<void(const std::string&, const TFont&)>& text);

    // The value an animation drives, by property name; false for names it lacks.
    virtual bool SetAnimatedValue(std::string_view property, float value);

    // Lays out children aligned to this control's box.
    void Realign();
    // Lays out `parent`'s children aligned to a box of the given size: a control's, or
    // a window's client area.
    static void AlignChildren(const TComponent& parent, float width, float height);

protected:
    void InvalidateArea(const RectF& area);
    // Runs after the size changed; labels refit here.
    virtual void Resized() {}
    void ChildrenReordered() override { Repaint(); }

private:
    [[nodiscard]] RectF SubtreePaintArea() const;

    PointF position_;
    float width_ = 0;
    float height_ = 0;
    bool visible_ = true;
    bool hitTest_ = true;
    TAlignLayout align_ = TAlignLayout::None;
};

}  // namespace ui
