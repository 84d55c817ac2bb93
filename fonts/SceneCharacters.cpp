// Writes the characters the game can show in each face the program carries: the texts
// of every scene font whose fallbacks name that face. The build cuts the faces to these.
//
// Usage: pelorin_scene_characters FAMILY FILE [FAMILY FILE ...]

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "GameTexts.h"
#include "ui/FontFallback.h"
#include "ui/SceneTexts.h"

namespace {

// Every character of the texts drawn in `face`, each once, in order of appearance.
std::string CharactersFor(std::string_view face, const std::vector<ui::SceneText>& texts) {
    std::string characters;
    for (const ui::SceneText& text : texts) {
        const auto candidates = ui::FontFallback::Candidates(text.Font.Family);
        if (std::find(candidates.begin(), candidates.end(), face) == candidates.end()) continue;
        ui::AddCharacters(characters, text.Text, true);
    }
    return characters;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: pelorin_scene_characters FAMILY FILE [FAMILY FILE ...]\n");
        return 2;
    }
    const std::vector<ui::SceneText> texts = EveryGameText();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string characters = CharactersFor(argv[i], texts);
        if (characters.empty()) {
            std::fprintf(stderr, "pelorin_scene_characters: no text of the game is drawn in %s\n",
                         argv[i]);
            return 1;
        }
        std::ofstream out(argv[i + 1], std::ios::binary);
        out << characters;
        if (!out.flush()) {
            std::fprintf(stderr, "pelorin_scene_characters: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
