#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Types.h"

namespace ui {

class TControl;
class TForm;

// What assistive technology is told about a window's controls: one list that every
// host turns into its platform's own (AT-SPI through Qt, MSAA, the page's DOM), so a
// screen reader hears the same window whichever host draws it.
enum class AccessibleRole { PushButton, StaticText };

struct AccessibleNode {
    AccessibleRole Role = AccessibleRole::StaticText;
    // The text as a voice reads it: the runs of spaces that lay it out on screen are one.
    std::string Name;
    // In client DP.
    RectF Bounds;
    bool Focusable = false;
    bool Focused = false;
    // The window's title line, for hosts that have headings (the page's h1).
    bool Heading = false;
    // Which control this is, to press it; never read through once the window changed.
    const TControl* Control = nullptr;
    friend bool operator==(const AccessibleNode&, const AccessibleNode&) = default;
};

struct AccessibleWindow {
    std::string Name;  // the caption, as the title bar shows it
    // Shown controls that carry a text, in tree order; hidden ones and empty labels
    // are absent, so that nothing is read that is not on screen.
    std::vector<AccessibleNode> Children;
    friend bool operator==(const AccessibleWindow&, const AccessibleWindow&) = default;
};

[[nodiscard]] AccessibleWindow DescribeForAccessibility(const TForm& form);

// Where a node stands in the host's pixels, `scale` of them per DP (the presenter's
// Scale()): each edge at its nearest pixel, so that two nodes side by side neither
// overlap nor leave a gap between them.
[[nodiscard]] DeviceRect AccessibleBox(const RectF& bounds, float scale);

// Runs of white space (the ideographic space among them) as one space, none at the ends.
[[nodiscard]] std::string SpokenText(std::string_view text);

// The default action of a node: a shown button is clicked, as a click on it would.
// False, and nothing done, for a control that is no longer in the window, hidden or
// not a button: an assistive tool may act on a description that is out of date.
bool PressAccessible(TForm& form, const TControl* control);

}  // namespace ui
