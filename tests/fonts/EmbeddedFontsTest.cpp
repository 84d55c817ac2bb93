// The faces the program carries hold every character of every text the game can show:
// a text changed in the scene or the rounds without its characters in the faces fails
// here, and never shows a box. The faces are read from the program's own data, not
// from what fontconfig finds.

#include "ui/EmbeddedFonts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameTexts.h"
#include "ui/FontFallback.h"

namespace {

QRawFont Load(const ui::EmbeddedFont& font) {
    return QRawFont(QByteArray::fromRawData(reinterpret_cast<const char*>(font.Data.data()),
                                            static_cast<qsizetype>(font.Data.size())),
                    48);
}

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

TEST(EmbeddedFonts, EachFaceIsTheFamilyTheFallbacksName) {
    std::set<std::string> families;
    for (const ui::EmbeddedFont& font : ui::EmbeddedFonts()) {
        const QRawFont raw = Load(font);
        ASSERT_TRUE(raw.isValid()) << font.Family;
        EXPECT_EQ(raw.familyName(), FromUtf8(font.Family));
        families.emplace(font.Family);
    }
    EXPECT_EQ(families, (std::set<std::string>{std::string(ui::embeddedKaiFamily),
                                               std::string(ui::embeddedSansFamily)}));
    const auto kai = ui::FontFallback::Candidates("DFKai-SB");
    EXPECT_NE(std::find(kai.begin(), kai.end(), ui::embeddedKaiFamily), kai.end());
    const auto arial = ui::FontFallback::Candidates("Arial");
    EXPECT_NE(std::find(arial.begin(), arial.end(), ui::embeddedSansFamily), arial.end());
}

TEST(EmbeddedFonts, HoldEveryCharacterOfEveryTextTheGameShows) {
    const std::vector<ui::SceneText> texts = EveryGameText();
    // The texts come from playing rounds too, not only from the scene at start.
    for (const char* shown : {"開始遊戲        按要求舉手", "請按指示舉上左手或右手", "舉左手",
                              "舉右手", "Time Up", "計時區"}) {
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [shown](const ui::SceneText& t) {
            return t.Text == shown;
        })) << shown;
    }

    int checked = 0;
    for (const ui::SceneText& text : texts) {
        // The face the program carries for the text's font.
        const auto candidates = ui::FontFallback::Candidates(text.Font.Family);
        const ui::EmbeddedFont* carried = nullptr;
        for (const ui::EmbeddedFont& font : ui::EmbeddedFonts()) {
            if (std::find(candidates.begin(), candidates.end(), font.Family) != candidates.end())
                carried = &font;
        }
        ASSERT_NE(carried, nullptr) << "no face of the program's own for " << text.Font.Family
                                    << ", the font of \"" << text.Text << "\"";
        const QRawFont raw = Load(*carried);
        ASSERT_TRUE(raw.isValid());
        for (const char32_t c : FromUtf8(text.Text).toUcs4()) {
            if (c == U'\n') continue;
            ++checked;
            const bool held = raw.supportsCharacter(c) &&
                              raw.glyphIndexesForString(QString::fromUcs4(&c, 1)).value(0) != 0;
            EXPECT_TRUE(held) << carried->Family << " has no glyph for U+" << std::hex
                              << static_cast<unsigned>(c) << " of \"" << text.Text << "\"";
        }
    }
    EXPECT_GT(checked, 40);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
