/*
 * Checks which characters a font family has to draw for a form's texts, collected in two ways. The
 * free ui::CoverageSample works the set out from the form on each call, while the form's own
 * CoverageSample hands back one string that grows as texts are set. The last test pins down the
 * rule for adding a single text to a set.
 */
#include "ui/SceneTexts.h"

#include <algorithm>
#include <string>

#include "PlanFakes.h"
#include "ufPelorin.h"

namespace {

using Game = PlanFixture<TprjBrizzam>;

TEST_F(Game, TheFacesChosenAtStartDrawEveryTextARoundBrings) {
    // Taken before the click, so that texts the round brings in later must already be covered by
    // it.
    const std::string kai = ui::CoverageSample(*form, "DFKai-SB");
    form->btnStartClick(form->btnStart);
    for (const ui::SceneText& text : ui::SceneTexts(*form)) {
        if (text.Font.Family != "DFKai-SB") continue;
        for (std::size_t i = 0; i < text.Text.size();) {
            const auto lead = static_cast<unsigned char>(text.Text[i]);
            // The lead byte gives the length of a UTF-8 character: 手 starts with 0xE6, which is
            // below 0xF0, so three bytes are taken.
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const std::string c = text.Text.substr(i, n);
            i += n;
            if (c == " ") continue;
            EXPECT_NE(kai.find(c), std::string::npos) << c << " of " << text.Text;
        }
    }
    EXPECT_EQ(kai.find(' '), std::string::npos) << "spaces need no glyph";
    EXPECT_EQ(kai.find("手"), kai.rfind("手")) << "each character once";
    EXPECT_EQ(ui::CoverageSample(*form, "Arial"), "TimeUp");
}

// The window's own sample is the same, and grows with a text it did not have.
TEST_F(Game, TheWindowKeepsItsSampleAndGrowsItWithNewTexts) {
    // Held by reference: the checks after SetText look for the new characters in this same string,
    // and a copy would not show them.
    const std::string& kept = form->CoverageSample("DFKai-SB");
    // The same characters as worked out afresh, in the order the texts came.
    const auto sorted = [](std::string s) {
        // Sorts bytes, not characters, which is enough to compare contents regardless of order.
        std::sort(s.begin(), s.end());
        return s;
    };
    EXPECT_EQ(sorted(kept), sorted(ui::CoverageSample(*form, "DFKai-SB")));
    EXPECT_EQ(&kept, &form->CoverageSample("DFKai-SB")) << "worked out once";
    form->txtInstruction->SetText("新字");
    EXPECT_NE(kept.find("新"), std::string::npos);
    EXPECT_NE(kept.find("字"), std::string::npos);
    EXPECT_EQ(form->CoverageSample("Arial"), "TimeUp") << "another family's is its own";
    form->btnStart->SetText("Go");
    EXPECT_NE(kept.find("G"), std::string::npos) << "the button's text, in the same family";
    EXPECT_EQ(kept.find(" "), std::string::npos);
}

struct CharactersCase {
    const char* text;
    // When true, a space counts as a character and is kept once, so a run of eight becomes one.
    bool withSpaces;
    const char* expected;
};

TEST(AddCharacters, KeepsEachCharacterOnceInOrderAndLeavesOutWhatDrawsNoGlyph) {
    const CharactersCase cases[] = {
        {"舉左手", false, "舉左手"},
        {"舉手 舉手", false, "舉手"},
        {"開始遊戲        按要求舉手", true, "開始遊戲 按要求舉手"},
        {"Time\r\nUp\t", false, "TimeUp"},
        // A character cut short at the end is taken as far as it goes.
        {"a\xe6\x89", false, "a\xe6\x89"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        std::string set;
        ui::AddCharacters(set, c.text, c.withSpaces);
        EXPECT_EQ(set, c.expected) << c.text;
    }
    // Starts with 手 already held, so only 舉 is appended and the order differs from the text's.
    std::string grown = "手";
    ui::AddCharacters(grown, "舉手", false);
    EXPECT_EQ(grown, "手舉") << "what the set holds stays, once";
}

}  // namespace
