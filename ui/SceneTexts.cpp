#include "SceneTexts.h"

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

std::string CoverageSample(const TComponent& window, std::string_view family) {
    std::string sample;
    for (const SceneText& text : SceneTexts(window)) {
        if (text.Font.Family != family) continue;
        const std::string_view s = text.Text;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t n =
                std::min(CharacterLength(static_cast<unsigned char>(s[i])), s.size() - i);
            const std::string_view c = s.substr(i, n);
            i += n;
            if (c == " " || c == "\n" || c == "\t") continue;
            if (sample.find(c) == std::string::npos) sample.append(c);
        }
    }
    return sample;
}

}  // namespace ui
