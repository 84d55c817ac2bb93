#include "ui/SceneTexts.h"

#include <string>

#include "PlanFakes.h"
#include "ufPelorin.h"

namespace {

using Game = PlanFixture<TprjBrizzam>;

TEST_F(Game, TheFacesChosenAtStartDrawEveryTextARoundBrings) {
    const std::string kai = ui::CoverageSample(*form, "DFKai-SB");
    form->btnStartClick(form->btnStart);
    for (const ui::SceneText& text : ui::SceneTexts(*form)) {
        if (text.Font.Family != "DFKai-SB") continue;
        for (std::size_t i = 0; i < text.Text.size();) {
            const auto lead = static_cast<unsigned char>(text.Text[i]);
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

}  // namespace
