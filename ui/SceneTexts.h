#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Characters.h"
#include "Types.h"

namespace ui {

class TComponent;

// A text a window shows or may show, in the font it is shown in.
struct SceneText {
    std::string Text;
    TFont Font;
};

// Every text of the window's labels and buttons, with those the window said its
// labels would show later, in tree order.
[[nodiscard]] std::vector<SceneText> SceneTexts(const TComponent& window);

// The characters (UTF-8, each once, spaces left out) that the window may show in a
// font family: a face chosen to draw these never draws a box in this window.
[[nodiscard]] std::string CoverageSample(const TComponent& window, std::string_view family);

}  // namespace ui
