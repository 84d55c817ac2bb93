#include "ui/qt/FontResolver.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QString>

#include "RenderFixture.h"
#include "ui/SceneTexts.h"

namespace {

// The button's text, one phrase a line.
const QString buttonLines[] = {QStringLiteral("開始遊戲"), QStringLiteral("按要求舉手")};

using Scene = RenderFixture;

TEST_F(Scene, LabelHeightFollowsItsText) {
    const float oneLine = form->txtLeft->Height();
    EXPECT_GE(oneLine, 48);
    EXPECT_LE(oneLine, 72);
    form->txtLeft->SetText("請按指示舉上左手或右手");  // too wide for 250 DP at 48
    EXPECT_GE(form->txtLeft->Height(), 2 * oneLine - 1);
    EXPECT_FLOAT_EQ(form->txtLeft->Width(), 250);
    form->txtLeft->SetText("舉左手");
    EXPECT_FLOAT_EQ(form->txtLeft->Height(), oneLine);
}

TEST_F(Scene, KaiTextResolvesToAFaceThatHasItsGlyphs) {
    const ui::FontFace face = layout.Face({"DFKai-SB", 48}, ui::CoverageSample(*form, "DFKai-SB"));
    const QString chosen = fonts.Font(face).families().front();
    const QString covering = ui::qt::FontResolver::FirstCovering(
        {chosen}, QStringLiteral("左右手舉開始遊戲按要求計時區請指示上或"));
    EXPECT_EQ(covering, chosen) << "the face in front must draw every character itself";
    if (QFontDatabase::families().contains(QStringLiteral("AR PL UKai TW"))) {
        EXPECT_EQ(chosen, QStringLiteral("AR PL UKai TW")) << "a kai face where one is installed";
    }
    const QFont& arial = fonts.Font(layout.Face({"Arial", 48}, ui::CoverageSample(*form, "Arial")));
    EXPECT_TRUE(QRawFont::fromFont(arial).supportsCharacter(QLatin1Char('T')));
}

// How the layout breaks the button's text, in the kai face installed here: at the
// spaces between the two phrases, so that each stands on a line of its own. (Faces
// whose space is narrow break there too: the plan's tests show that with a fake face.)
TEST_F(Scene, ButtonTextBreaksBetweenItsPhrases) {
    const auto lines = ButtonLines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(fonts.Font(lines[0].Font).families().front().toStdString(), "AR PL UKai TW")
        << "the kai face of fonts-arphic-ukai";
    const QRectF button(310, 550, 385, 129);
    auto boxOf = [&](int line) {
        const ui::RectF& b = lines[line].Box;
        return QRectF(b.Left, b.Top, b.Width, b.Height);
    };
    for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(lines[line].Text, buttonLines[line].toStdString()) << "line " << line + 1;
        EXPECT_TRUE(button.contains(boxOf(line))) << "line " << line + 1 << " inside the button";
    }
    EXPECT_LE(boxOf(0).bottom(), boxOf(1).top()) << "the first line over the second";
    EXPECT_NEAR(boxOf(0).top() - button.top(), button.bottom() - boxOf(1).bottom(), 4)
        << "the two lines centred in the button";
}

}  // namespace
