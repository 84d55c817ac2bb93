#include "Form.h"

#include <cmath>

#include "Application.h"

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

TForm::TForm(TApplication& application, std::string name)
    : TComponent(nullptr, std::move(name)), application_(application) {}

TForm::~TForm() { surface_ = nullptr; }

Scheduler& TForm::GetScheduler() const { return application_.GetScheduler(); }
TextMetrics& TForm::Metrics() const { return application_.Metrics(); }

void TForm::SetClientSize(float width, float height) {
    if (width == clientWidth_ && height == clientHeight_) return;
    const bool first = clientWidth_ == 0 && clientHeight_ == 0;
    clientWidth_ = width;
    clientHeight_ = height;
    if (first || outerWidth_ < static_cast<int>(width)) outerWidth_ = static_cast<int>(std::lround(width));
    Realign();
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

int TForm::Random(int range) const { return application_.Random(range); }

void TForm::MouseDown(PointF p) {
    pressed_ = ControlAt(p);
    if (pressed_) pressed_->Repaint();
}

void TForm::MouseUp(PointF p) {
    TControl* pressed = pressed_;
    pressed_ = nullptr;
    if (!pressed) return;
    pressed->Repaint();
    // The handler may hide or move what was clicked; it is asked before anything runs.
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
