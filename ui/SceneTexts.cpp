#include "SceneTexts.h"

#include <algorithm>

#include "Button.h"
#include "Label.h"

namespace ui {

namespace {

void Collect(const TComponent& node, std::vector<SceneText>& out) {
    for (const auto& child : node.Children()) {
        if (const auto* label = dynamic_cast<const TLabel*>(child.get())) {
            out.push_back({label->Text(), label->Font()});
            for (const std::string& later : label->LaterTexts()) {
                out.push_back({later, label->Font()});
            }
        } else if (const auto* button = dynamic_cast<const TButton*>(child.get())) {
            out.push_back({button->Text(), button->Font()});
        }
        Collect(*child, out);
    }
}

std::size_t CharacterLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

std::vector<SceneText> SceneTexts(const TComponent& window) {
    std::vector<SceneText> out;
    Collect(window, out);
    return out;
}

void AddCharacters(std::string& set, std::string_view text, bool withSpaces) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n =
            std::min(CharacterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view c = text.substr(i, n);
        i += n;
        if (c == "\n" || c == "\r" || c == "\t" || (c == " " && !withSpaces)) continue;
        if (set.find(c) == std::string::npos) set.append(c);
    }
}

std::string CoverageSample(const TComponent& window, std::string_view family) {
    std::string sample;
    for (const SceneText& text : SceneTexts(window)) {
        if (text.Font.Family == family) AddCharacters(sample, text.Text, false);
    }
    return sample;
}

}  // namespace ui
