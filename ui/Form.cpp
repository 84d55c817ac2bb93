#include "Form.h"

#include <cmath>

#include "SceneTexts.h"

namespace ui {

namespace {

TControl* TopmostAt(const TComponent& node, PointF p) {
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TControl* control = (*it)->AsControl();
        if (!control || !control->Visible()) continue;
        // Children are painted over their parent, so they are asked first.
        if (TControl* hit = TopmostAt(*control, p)) return hit;
        if (control->HitTest() && control->AbsoluteRect().Contains(p)) return control;
    }
    return nullptr;
}

void VisitShown(const TComponent& node, const RectF& clip,
                const std::function<void(TControl&)>& paint) {
    for (const auto& child : node.Children()) {
        TControl* control = child->AsControl();
        if (!control || !control->Visible()) continue;
        if (control->PaintArea().Intersects(clip)) paint(*control);
        VisitShown(*control, clip, paint);
    }
}

}  // namespace

TForm::TForm(const FormContext& context, std::string name)
    : TComponent(nullptr, std::move(name)), context_(context) {}

// The children go while this is still a window, so timers and animations can find
// the scheduler to leave it.
TForm::~TForm() {
    surface_ = nullptr;
    pressed_ = nullptr;
    DestroyChildren();
}

std::string TForm::CoverageSample(std::string_view family) const {
    return ui::CoverageSample(*this, family);
}

void TForm::SetClientSize(float width, float height) {
    if (width == clientWidth_ && height == clientHeight_) return;
    clientWidth_ = width;
    clientHeight_ = height;
    Realign();
}

int TForm::Width() const {
    return outerWidth_ > 0 ? outerWidth_ : static_cast<int>(std::lround(clientWidth_));
}

void TForm::Realign() {
    for (const auto& child : Children()) {
        TControl* control = child->AsControl();
        if (control && control->Align() == TAlignLayout::Client) {
            control->SetBounds({0, 0, clientWidth_, clientHeight_});
        }
    }
}

void TForm::Activate() {
    if (OnActivate) OnActivate(this);
}

int TForm::Random(int range) const { return context_.random.Next(range); }

void TForm::MouseDown(PointF p) {
    pressed_ = ControlAt(p);
    if (pressed_) pressed_->Repaint();
}

void TForm::MouseUp(PointF p) {
    TControl* pressed = pressed_;
    pressed_ = nullptr;
    if (!pressed) return;
    pressed->Repaint();
    // Only a release over the control that took the press is a click on it.
    if (ControlAt(p) == pressed && pressed->OnClick) pressed->OnClick(pressed);
}

void TForm::CancelMouse() {
    if (TControl* pressed = pressed_) {
        pressed_ = nullptr;
        pressed->Repaint();
    }
}

TControl* TForm::ControlAt(PointF p) const { return TopmostAt(*this, p); }

void TForm::ForEachToPaint(const RectF& clip, const std::function<void(TControl&)>& paint) const {
    VisitShown(*this, clip, paint);
}

void TForm::Invalidate(const RectF& area) {
    if (surface_ && !area.IsEmpty()) surface_->Invalidate(area);
}

}  // namespace ui
