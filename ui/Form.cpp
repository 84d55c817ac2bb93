/*
 * Keeps a window's input state and passes work between its host and its control tree. Pointer
 * points are resolved to a control by walking the tree, and a click needs both MouseDown and
 * MouseUp to resolve to the same one. Keys go first to the window's handlers and then to the
 * focused control, with keysDown_ telling a fresh press from a held key. The pressed and focused
 * pointers do not own their controls. Text samples per font family are built on first request and
 * then grown in place.
 */
#include "Form.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Characters.h"
#include "Presentation.h"

namespace ui {

namespace {

// Goes through the children in reverse of paint order, depth first. A hidden control takes its
// whole subtree out of the search, while one that merely refuses hits still has its children
// asked. Children are asked without checking the parent's rectangle, so one that sticks out of its
// parent can be hit.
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

// Controls that take the focus, in tree order.
void CollectFocusable(const TComponent& node, std::vector<TControl*>& found) {
    for (const auto& child : node.Children()) {
        TControl* control = child->AsControl();
        if (!control) continue;
        if (control->TakesFocus()) found.push_back(control);
        CollectFocusable(*control, found);
    }
}

// A control outside the clip is not painted, but its children are still visited because they may
// reach beyond it. A hidden control ends the walk for its whole subtree.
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
    // With the surface gone, repaint requests made while the children are destroyed stop in
    // Invalidate.
    surface_ = nullptr;
    pressed_ = nullptr;
    keyPressed_ = nullptr;
    focused_ = nullptr;
    DestroyChildren();
}

const std::string& TForm::CoverageSample(std::string_view family) const {
    auto it = samples_.find(family);
    if (it == samples_.end()) {
        // The map keeps its entries in place as others are added, so a returned reference stays
        // valid and shows characters added later.
        it = samples_.emplace(std::string(family), std::string()).first;
        std::string& sample = it->second;
        TControl::ForEachTextBelow(*this, [&](const std::string& text, const TFont& font) {
            if (font.Family == family) AddCharacters(sample, text, false);
        });
    }
    return it->second;
}

void TForm::TextAdded(std::string_view text, const TFont& font) {
    // A family not asked for yet is skipped here: its first request walks the whole tree and finds
    // this text then.
    const auto it = samples_.find(font.Family);
    if (it != samples_.end()) AddCharacters(it->second, text, false);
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

void TForm::Realign() { TControl::AlignChildren(*this, clientWidth_, clientHeight_); }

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
    // Cleared before the click handler runs, so Pressed() no longer reports this press from inside
    // it.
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
    if (TControl* pressed = keyPressed_) {
        keyPressed_ = nullptr;
        pressed->Repaint();
    }
    // Keys released while another window had the focus never come back as releases.
    keysDown_.fill(false);
}

TControl* TForm::Focused() const {
    // The first choice is made on demand and then kept. With nothing focusable the result is null,
    // and the next call searches again.
    if (!focused_) {
        std::vector<TControl*> focusable;
        CollectFocusable(*this, focusable);
        if (!focusable.empty()) focused_ = focusable.front();
    }
    return focused_;
}

void TForm::KeyDown(Key key, bool repeat, bool shift) {
    bool& down = keysDown_.at(static_cast<size_t>(key));
    // A second press with no release between counts as a repeat even if the host did not mark it,
    // because the key is still down.
    repeat = repeat || down;
    down = true;
    if (IsPresentationKey(key)) {
        if (!repeat && OnPresentationKey) OnPresentationKey(key, shift);
        return;
    }
    TControl* focused = Focused();
    if (!keyboardUsed_) {
        keyboardUsed_ = true;
        if (focused) focused->Repaint();
    }
    if (repeat) return;
    if (OnKeyDown) OnKeyDown(this, key);
    if (!focused) return;
    switch (key) {
        case Key::Space:
            // Space only arms the control here; the click comes from KeyUp.
            if (focused->IsShown()) {
                keyPressed_ = focused;
                focused->Repaint();
            }
            break;
        case Key::Enter:
            if (focused->IsShown() && focused->OnClick) focused->OnClick(focused);
            break;
        case Key::Tab: {
            std::vector<TControl*> focusable;
            CollectFocusable(*this, focusable);
            const auto at = std::find(focusable.begin(), focusable.end(), focused);
            // With three controls, Tab from the third wraps to the first; a focused control no
            // longer in the list also leads to the first.
            const auto next =
                at == focusable.end() || at + 1 == focusable.end() ? focusable.begin() : at + 1;
            if (*next != focused) {
                // Drops a held Space before the focus leaves, so that releasing it later does not
                // click the old control.
                if (keyPressed_) CancelMouse();
                focused_ = *next;
                focused->Repaint();
                focused_->Repaint();
            }
            break;
        }
        // Window keys only, heard above.
        case Key::PageDown:
        case Key::PageUp:
        case Key::Right:
        case Key::Left:
        case Key::F5:
        case Key::F11:
        case Key::Escape:
        case Key::Other:
            break;
    }
}

void TForm::FocusArrivedByKeyboard() {
    if (keyboardUsed_) return;
    keyboardUsed_ = true;
    if (TControl* focused = Focused()) focused->Repaint();
}

void TForm::KeyUp(Key key, bool repeat) {
    // A release marked as a repeat leaves the key down, so a held Space neither clicks nor starts
    // a new press.
    if (!repeat) keysDown_.at(static_cast<size_t>(key)) = false;
    if (repeat || key != Key::Space || !keyPressed_) return;
    TControl* pressed = keyPressed_;
    keyPressed_ = nullptr;
    pressed->Repaint();
    // Shown is checked again, since the control may have been hidden while Space was held.
    if (pressed->IsShown() && pressed->OnClick) pressed->OnClick(pressed);
}

TControl* TForm::ControlAt(PointF p) const { return TopmostAt(*this, p); }

void TForm::ForEachToPaint(const RectF& clip, const std::function<void(TControl&)>& paint) const {
    VisitShown(*this, clip, paint);
}

void TForm::Invalidate(const RectF& area) {
    if (surface_ && !area.IsEmpty()) surface_->Invalidate(area);
}

}  // namespace ui
