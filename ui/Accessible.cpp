/*
 * Turns a form's component tree into a flat list for assistive technology and carries button
 * presses back. DescribeForAccessibility walks the tree through Collect, which records visible
 * buttons and labels with their text tidied by SpokenText. PressAccessible takes a control pointer
 * and looks for it in the tree before using it. AccessibleBox scales layout bounds to device
 * units.
 */
#include "Accessible.h"

#include <cmath>

#include "Button.h"
#include "Form.h"
#include "Label.h"

namespace ui {

namespace {

// The width of the UTF-8 white space at `at`, 0 where there is none.
size_t SpaceAt(std::string_view text, size_t at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return 1;
    // U+3000 IDEOGRAPHIC SPACE and U+00A0 NO-BREAK SPACE.
    if (text.substr(at, 3) == "\xE3\x80\x80") return 3;
    if (text.substr(at, 2) == "\xC2\xA0") return 2;
    return 0;
}

void Collect(const TComponent& node, const TControl* focused, std::vector<AccessibleNode>& out) {
    for (const auto& child : node.Children()) {
        const TControl* control = const_cast<TComponent&>(*child).AsControl();
        // Skipping a component that is not a control, or a hidden control, skips everything
        // beneath it too.
        if (!control) continue;
        if (!control->Visible()) continue;
        if (const auto* button = dynamic_cast<const TButton*>(control)) {
            out.push_back({.Role = AccessibleRole::PushButton,
                           .Name = SpokenText(button->Text()),
                           .Bounds = control->AbsoluteRect(),
                           .Focusable = true,
                           .Focused = control == focused,
                           .Control = control});
        } else if (const auto* label = dynamic_cast<const TLabel*>(control)) {
            std::string name = SpokenText(label->Text());
            if (!name.empty()) {
                out.push_back({.Role = AccessibleRole::StaticText,
                               .Name = std::move(name),
                               .Bounds = control->AbsoluteRect(),
                               .Heading = label->Heading(),
                               .Control = control});
            }
        }
        // Shapes and images add no entry themselves, but their children still can.
        Collect(*child, focused, out);
    }
}

// Compares addresses without dereferencing `control`, so a pointer to a destroyed control can be
// passed. Null must be ruled out first, as it would match a component that is not a control.
bool InTree(const TComponent& node, const TControl* control) {
    for (const auto& child : node.Children()) {
        if (const_cast<TComponent&>(*child).AsControl() == control) return true;
        if (InTree(*child, control)) return true;
    }
    return false;
}

}  // namespace

// A space is written only once more text follows, so "  a   b " becomes "a b".
std::string SpokenText(std::string_view text) {
    std::string spoken;
    bool space = false;
    for (size_t at = 0; at < text.size();) {
        if (const size_t width = SpaceAt(text, at)) {
            space = !spoken.empty();
            at += width;
            continue;
        }
        if (space) spoken += ' ';
        space = false;
        // Copying byte by byte keeps longer characters whole: in valid UTF-8, no continuation byte
        // looks like the start of a white space.
        spoken += text[at++];
    }
    return spoken;
}

AccessibleWindow DescribeForAccessibility(const TForm& form) {
    AccessibleWindow window{.Name = form.Caption()};
    Collect(form, form.Focused(), window.Children);
    return window;
}

DeviceRect AccessibleBox(const RectF& bounds, float scale) {
    // Edges are rounded, not sizes, so boxes that share an edge still meet: at scale 1.5, an edge
    // at 15 becomes 23 for both.
    const auto at = [scale](float dp) { return static_cast<int>(std::lround(dp * scale)); };
    return {at(bounds.Left), at(bounds.Top), at(bounds.Right()), at(bounds.Bottom())};
}

bool PressAccessible(TForm& form, const TControl* control) {
    if (!control || !InTree(form, control)) return false;
    auto* button = dynamic_cast<TButton*>(const_cast<TControl*>(control));
    if (!button || !button->IsShown() || !button->OnClick) return false;
    button->OnClick(button);
    return true;
}

}  // namespace ui
