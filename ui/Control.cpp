/*
 * Keeps a control's box, visibility and alignment, and turns their changes into areas the tree
 * root is told to repaint. Boxes are relative to the parent, so painted areas are first converted
 * to client coordinates by walking up the ancestors. A resize flows down the tree, as each
 * client-aligned child is given new bounds and realigns its own children.
 */
#include "Control.h"

#include "TreeRoot.h"

namespace ui {

void TControl::SetBounds(RectF r) {
    if (r.Width < 0) r.Width = 0;
    if (r.Height < 0) r.Height = 0;
    // Compared after clamping, so a width of -5 on a control already 0 wide changes nothing. This
    // also stops realigning where a child already fits.
    if (r == RectF{position_.X, position_.Y, width_, height_}) return;
    // Taken before the move, since the old place must be repainted as well as the new one.
    const RectF before = SubtreePaintArea();
    const bool resized = r.Width != width_ || r.Height != height_;
    position_ = {r.Left, r.Top};
    width_ = r.Width;
    height_ = r.Height;
    if (resized) {
        Resized();
        Realign();
    }
    InvalidateArea(before.United(SubtreePaintArea()));
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Either way the area that changes is the one it covers while shown.
    if (!visible) InvalidateArea(SubtreePaintArea());
    // SubtreePaintArea is empty for a hidden control, so hiding must invalidate before this line
    // and showing after it.
    visible_ = visible;
    if (visible) InvalidateArea(SubtreePaintArea());
}

bool TControl::IsShown() const {
    for (const TComponent* c = this; c; c = c->Parent()) {
        const auto* control = dynamic_cast<const TControl*>(c);
        if (control && !control->visible_) return false;
    }
    return true;
}

void TControl::SetAlign(TAlignLayout align) {
    align_ = align;
    // Alignment is relative to the parent's box, so the parent does the layout; under a parent
    // that is no control, the root does it.
    if (auto* parent = Parent() ? Parent()->AsControl() : nullptr) {
        parent->Realign();
    } else if (TreeRoot* root = Root()) {
        root->Realign();
    }
}

// A control at 5,5 inside one at 10,20 gives 15,25; ancestors that are not controls add nothing.
RectF TControl::AbsoluteRect() const {
    RectF r{position_.X, position_.Y, width_, height_};
    for (const TComponent* c = Parent(); c; c = c->Parent()) {
        if (const auto* control = dynamic_cast<const TControl*>(c)) {
            r.Left += control->position_.X;
            r.Top += control->position_.Y;
        }
    }
    return r;
}

void TControl::Repaint() {
    if (IsShown()) InvalidateArea(SubtreePaintArea());
}

bool TControl::SetAnimatedValue(std::string_view property, float value) {
    if (property == "Position.X") {
        SetPositionX(value);
    } else if (property == "Position.Y") {
        SetPositionY(value);
    } else if (property == "Width") {
        SetWidth(value);
    } else if (property == "Height") {
        SetHeight(value);
    } else {
        return false;
    }
    return true;
}

void TControl::Realign() { AlignChildren(*this, width_, height_); }

void TControl::AlignChildren(const TComponent& parent, float width, float height) {
    for (const auto& child : parent.Children()) {
        TControl* control = child->AsControl();
        if (control && control->Align() == TAlignLayout::Client) {
            control->SetBounds({0, 0, width, height});
        }
    }
}

void TControl::InvalidateArea(const RectF& area) {
    if (TreeRoot* root = Root()) root->Invalidate(area);
}

RectF TControl::SubtreePaintArea() const {
    if (!visible_) return {};
    RectF area = PaintArea();
    for (const auto& child : Children()) {
        // AsControl has no const form, hence the cast; the control is only read.
        if (const TControl* control = const_cast<TComponent&>(*child).AsControl()) {
            area = area.United(control->SubtreePaintArea());
        }
    }
    return area;
}

// Visits a control before its descendants, hidden ones included, and goes on below children that
// are not controls.
void TControl::ForEachTextBelow(const TComponent& root,
                                const std::function<void(const std::string&, const TFont&)>& text) {
    for (const auto& child : root.Children()) {
        if (const TControl* control = child->AsControl()) control->ForEachText(text);
        ForEachTextBelow(*child, text);
    }
}

}  // namespace ui
