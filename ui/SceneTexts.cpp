/*
 * Collects the window's texts in one tree walk, then filters them by font family for the sample;
 * nothing is cached between calls.
 */
#include "SceneTexts.h"

#include "Control.h"

namespace ui {

std::vector<SceneText> SceneTexts(const TComponent& window) {
    std::vector<SceneText> out;
    TControl::ForEachTextBelow(window, [&out](const std::string& text, const TFont& font) {
        out.push_back({text, font});
    });
    return out;
}

std::string CoverageSample(const TComponent& window, std::string_view family) {
    std::string sample;
    for (const SceneText& text : SceneTexts(window)) {
        // A family that no text uses leaves the sample empty.
        if (text.Font.Family == family) AddCharacters(sample, text.Text, false);
    }
    return sample;
}

}  // namespace ui
