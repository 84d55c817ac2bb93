// The faces the program carries, as the Win32 host loads them: the scene's kai font
// comes out in the program's own kai face where the machine lacks the one the design
// names, the button's two phrases stand on two lines of ink, and its characters are
// drawn as glyphs, not as missing-glyph boxes. Runs under Wine.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "WineCheck.h"
#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/EmbeddedFonts.h"
#include "ui/ScenePlanner.h"
#include "ui/SceneTexts.h"
#include "ui/TextLayout.h"
#include "ui/VirtualClock.h"
#include "ui/win32/FontResolver.h"
#include "ui/win32/ScenePainter.h"
#include "ui/win32/ThemeMetrics.h"

namespace {

// Rows of `area` where the two bitmaps differ, as bands of consecutive rows.
std::vector<std::pair<int, int>> InkBands(Gdiplus::Bitmap& a, Gdiplus::Bitmap& b,
                                          const ui::RectF& area, int* differing) {
    std::vector<std::pair<int, int>> bands;
    *differing = 0;
    for (int y = static_cast<int>(area.Top); y < static_cast<int>(area.Bottom()); ++y) {
        bool ink = false;
        for (int x = static_cast<int>(area.Left); x < static_cast<int>(area.Right()); ++x) {
            Gdiplus::Color ca;
            Gdiplus::Color cb;
            a.GetPixel(x, y, &ca);
            b.GetPixel(x, y, &cb);
            if (ca.GetValue() != cb.GetValue()) {
                ink = true;
                ++*differing;
            }
        }
        if (!ink) continue;
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

}  // namespace

void RunChecks() {
    ui::win32::FontResolver fonts;
    ui::TextLayout layout(fonts);
    ui::ScenePlanner planner(layout);
    ui::win32::ScenePainter painter(fonts);
    ui::VirtualClock clock;
    ui::TApplication app(clock, 1);
    TprjBrizzam* form = nullptr;
    app.CreateForm(form);
    form->SetOuterWidth(1016);
    form->Activate();

    // The design's face where installed (Traditional Chinese Windows), by the name it is
    // installed under, else ours; never a kai face the machine happens to have.
    const std::string kaiSample = ui::CoverageSample(*form, "DFKai-SB");
    std::string expectedKai(ui::embeddedKaiFamily);
    if (fonts.Covers("DFKai-SB", kaiSample)) {
        expectedKai = "DFKai-SB";
    } else if (fonts.Covers("標楷體", kaiSample)) {
        expectedKai = "標楷體";
    }
    const std::string kai = layout.Face({"DFKai-SB", 48}, kaiSample).Face;
    Check(kai == expectedKai, "the kai font drawn in " + kai + ", not " + expectedKai);
    Check(fonts.Covers(std::string(ui::embeddedKaiFamily), kaiSample),
          "the program's kai face holds every character of the scene");
    Check(fonts.Covers(std::string(ui::embeddedSansFamily), ui::CoverageSample(*form, "Arial")),
          "the program's sans face holds every character of the scene");
    Check(!fonts.Covers(std::string(ui::embeddedKaiFamily), "\xEF\xBC\xA1"),
          "the program's kai face is a subset, without characters the game never shows");

    const auto width = static_cast<int>(form->ClientWidth());
    const auto height = static_cast<int>(form->ClientHeight());
    auto render = [&](Gdiplus::Bitmap& bitmap) {
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Gdiplus::Color(255, 255, 255, 255));
        const ui::win32::ThemeMetrics theme(painter.Buttons(), 1, nullptr, 96);
        const ui::PaintPlan plan =
            planner.Plan(*form, {0, 0, form->ClientWidth(), form->ClientHeight()}, theme);
        painter.Paint(g, plan, {1, RECT{0, 0, width, height}, nullptr, 96});
        return plan;
    };

    Gdiplus::Bitmap drawn(width, height, PixelFormat32bppARGB);
    const ui::PaintPlan plan = render(drawn);
    std::vector<std::string> lines;
    for (const ui::Primitive& primitive : plan.Primitives) {
        if (const auto* button = std::get_if<ui::ButtonPanel>(&primitive)) {
            for (const ui::TextLine& line : button->Lines) lines.push_back(line.Text);
        }
    }
    Check(lines == std::vector<std::string>{"開始遊戲", "按要求舉手"},
          "the button's phrases on lines of their own");

    const std::string text = form->btnStart->Text();
    form->btnStart->SetText("");
    Gdiplus::Bitmap blank(width, height, PixelFormat32bppARGB);
    render(blank);
    // The same text as missing-glyph boxes: an unassigned code point in each place.
    std::string boxes;
    for (const char c : text) {
        if (c == ' ') boxes += ' ';
        if ((static_cast<unsigned char>(c) & 0xC0U) == 0xC0U) boxes += "\xCD\xB8";
    }
    form->btnStart->SetText(boxes);
    Gdiplus::Bitmap boxed(width, height, PixelFormat32bppARGB);
    render(boxed);
    form->btnStart->SetText(text);

    const ui::RectF area = form->btnStart->AbsoluteRect();
    int ink = 0;
    const auto bands = InkBands(drawn, blank, area, &ink);
    Check(bands.size() == 2, "two lines of ink in the button, not " + std::to_string(bands.size()));
    for (const auto& [first, last] : bands) {
        Check(last - first + 1 >= 24, "a line of ink rows " + std::to_string(first) + " to " +
                                          std::to_string(last) + " as tall as a line of text");
    }
    int fromBoxes = 0;
    InkBands(drawn, boxed, area, &fromBoxes);
    Check(ink > 15 * 9, "the button's text inks " + std::to_string(ink) + " pixels");
    Check(fromBoxes > ink / 4, "the button's text drawn as glyphs, not boxes (" +
                                   std::to_string(fromBoxes) + " of " + std::to_string(ink) +
                                   " pixels differ from boxes)");

    std::printf("kai font: %s\n", kai.c_str());
}
