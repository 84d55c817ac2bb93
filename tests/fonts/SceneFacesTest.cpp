// The scene's Chinese texts must come out in a face that has their glyphs, never as
// boxes, whichever CJK faces the machine has. Each run of this program sees one set of
// fonts, chosen by its argument: the system's own, or a fontconfig setup that holds
// only one CJK face besides a Latin one, or none at all; with the faces the program
// carries, as it runs, or without them, to try the fallbacks to installed faces. It
// renders the start scene offscreen and checks the face the texts get, their glyphs,
// and the pixels of the label areas.
//
// Usage: font_fallback_tests CASE [gtest options]

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/SceneTexts.h"
#include "ui/VirtualClock.h"
#include "ui/qt/QtHost.h"
#include "ui/qt/StyleMetrics.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontCase {
    std::string_view name;
    // The only font files fontconfig sees; none: the system's own configuration.
    std::vector<std::string_view> files;
    // Families of those files that fontconfig is told to hide.
    std::vector<std::string_view> hidden;
    // What the family chosen for the scene's kai font must match.
    std::string_view family;
    // Whether the faces the program carries are there, as when it runs.
    bool embedded = false;
};

const FontCase fontCases[] = {
    // The program as it runs: its own kai face, whatever the machine has.
    {.name = "embedded", .files = {}, .family = "^Pelorin Kai$", .embedded = true},
    // Not one CJK face installed: the program's own still draws every text.
    {.name = "embedded-no-cjk", .files = {dejaVu}, .family = "^Pelorin Kai$", .embedded = true},
    // Without the program's faces, the installed ones: the package list installs a kai
    // face, and it is chosen.
    {.name = "system", .files = {}, .family = "Kai|楷"},
    // No kai face at all: another CJK face with every glyph.
    {.name = "uming",
     .files = {"/usr/share/fonts/truetype/arphic/uming.ttc", dejaVu},
     .family = "^AR PL UMing TW$"},
    {.name = "wqy-zenhei",
     .files = {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", dejaVu},
     .family = "^WenQuanYi Zen Hei$"},
    {.name = "droid-fallback",
     .files = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", dejaVu},
     .family = "^Droid Sans Fallback$"},
    // Only faces the resolver does not know by name: it must find one by its script.
    {.name = "unlisted",
     .files = {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", dejaVu},
     .hidden = {"WenQuanYi Zen Hei"},
     .family = "^WenQuanYi Zen Hei (Mono|Sharp)$"},
};

// A fontconfig setup, in a directory of its own, that sees only the given files.
class RestrictedFonts {
public:
    explicit RestrictedFonts(const FontCase& fontCase) {
        std::string pattern = (fs::temp_directory_path() / "pelorin-fonts-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        root_ = pattern;
        fs::create_directory(root_ / "fonts");
        for (std::string_view file : fontCase.files) {
            if (!fs::exists(file))
                throw std::runtime_error("font file missing: " + std::string(file));
            fs::create_symlink(file, root_ / "fonts" / fs::path(file).filename());
        }
        std::ofstream conf(root_ / "fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                "\"urn:fontconfig:fonts.dtd\">\n"
             << "<fontconfig>\n  <dir>" << (root_ / "fonts").string() << "</dir>\n"
             << "  <cachedir>" << (root_ / "cache").string() << "</cachedir>\n";
        for (std::string_view family : fontCase.hidden) {
            conf << "  <selectfont><rejectfont><pattern><patelt name=\"family\"><string>" << family
                 << "</string></patelt></pattern></rejectfont></selectfont>\n";
        }
        conf << "</fontconfig>\n";
        setenv("FONTCONFIG_FILE", (root_ / "fonts.conf").c_str(), 1);
    }
    ~RestrictedFonts() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    RestrictedFonts(const RestrictedFonts&) = delete;
    RestrictedFonts& operator=(const RestrictedFonts&) = delete;

private:
    fs::path root_;
};

bool IsCjk(QChar c) { return c.unicode() >= 0x2E80; }

bool HasCjk(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsCjk(c); });
}

// The game's window in the Qt host, offscreen, and the texts it shows.
class FontScene {
public:
    FontScene(int& argc, char** argv, const FontCase& fontCase) : fontCase_(fontCase) {
        auto host = std::make_unique<ui::qt::QtHost>(argc, argv,
                                                     fontCase.embedded
                                                         ? ui::qt::QtHost::Faces::WithEmbedded
                                                         : ui::qt::QtHost::Faces::InstalledOnly);
        host_ = host.get();
        app_ = std::make_unique<ui::TApplication>(clock_, 1, std::move(host));
    }

    [[nodiscard]] const FontCase& Case() const { return fontCase_; }
    [[nodiscard]] ui::qt::QtHost& Host() { return *host_; }

    // A new window as the program shows it at start.
    TprjBrizzam& NewWindow() {
        TprjBrizzam* form = nullptr;
        app_->CreateForm(form);
        form->SetOuterWidth(1016);
        form->Activate();
        return *form;
    }

    [[nodiscard]] QImage Render(const ui::TForm& form) {
        QImage image(static_cast<int>(form.ClientWidth()), static_cast<int>(form.ClientHeight()),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        host_->Painter().Paint(
            p, host_->Planner().Plan(form, {0, 0, form.ClientWidth(), form.ClientHeight()},
                                     ui::qt::StyleMetrics()));
        return image;
    }

    // The face the scene's kai font resolves to, for the texts of the game's window.
    [[nodiscard]] QString KaiFamily() {
        return Font(NewWindow(), {"DFKai-SB", 48}).families().value(0);
    }

    // The Qt font a scene font of the window is drawn in.
    [[nodiscard]] const QFont& Font(const ui::TForm& form, const ui::TFont& font) {
        const ui::FontFace face =
            host_->Planner().Text().Face(font, ui::CoverageSample(form, font.Family));
        return host_->Fonts().Font(face);
    }

private:
    const FontCase& fontCase_;
    ui::VirtualClock clock_;
    ui::qt::QtHost* host_ = nullptr;
    std::unique_ptr<ui::TApplication> app_;
};

// Every control that shows text, with its text and font.
struct TextControl {
    ui::TControl* control;
    std::function<std::string()> text;
    std::function<void(std::string)> setText;
    ui::TFont font;
};

void CollectTexts(ui::TComponent& node, std::vector<TextControl>& out) {
    if (auto* label = dynamic_cast<ui::TLabel*>(&node)) {
        out.push_back({label, [label] { return label->Text(); },
                       [label](std::string t) { label->SetText(std::move(t)); }, label->Font()});
    } else if (auto* button = dynamic_cast<ui::TButton*>(&node)) {
        out.push_back({button, [button] { return button->Text(); },
                       [button](std::string t) { button->SetText(std::move(t)); }, button->Font()});
    }
    for (const auto& child : node.Children()) CollectTexts(*child, out);
}

std::vector<TextControl> TextsOf(ui::TForm& form) {
    std::vector<TextControl> out;
    CollectTexts(form, out);
    return out;
}

// The Chinese texts of the scene: those at start and those a round brings.
QStringList CjkTexts(FontScene& scene) {
    TprjBrizzam& form = scene.NewWindow();
    QStringList texts;
    auto collect = [&] {
        for (const TextControl& t : TextsOf(form)) {
            const QString text = QString::fromStdString(t.text());
            if (HasCjk(text) && !texts.contains(text)) texts.append(text);
        }
    };
    collect();
    form.btnStartClick(form.btnStart);
    collect();
    return texts;
}

void ChosenFaceMatchesAndCoversEveryText(FontScene& scene) {
    const QString family = scene.KaiFamily();
    const QRegularExpression expected(
        QString::fromUtf8(scene.Case().family.data(),
                          static_cast<qsizetype>(scene.Case().family.size())),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(expected.match(family).hasMatch())
        << "chosen: " << family.toStdString()
        << "; installed: " << QFontDatabase::families().join(", ").toStdString();

    const QStringList texts = CjkTexts(scene);
    ASSERT_GE(texts.size(), 5) << texts.join(" | ").toStdString();
    EXPECT_EQ(ui::qt::FontResolver::FirstCovering({family}, texts.join(QString())), family);

    // Asked on its own, without Qt's merging of other faces in.
    QFont own(family);
    own.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(own);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), family);
    for (const QString& text : texts) {
        for (const QChar c : text) {
            if (c.isSpace()) continue;
            EXPECT_TRUE(raw.supportsCharacter(c))
                << family.toStdString() << " has no glyph for U+" << std::hex
                << unsigned{c.unicode()} << " in " << text.toStdString();
        }
    }
}

// Laid out as the painter lays them out, every character of every text gets a real
// glyph (index 0 is the missing-glyph box), the Chinese ones from the chosen face.
void EveryGlyphIsReal(FontScene& scene) {
    const QString family = scene.KaiFamily();
    TprjBrizzam& form = scene.NewWindow();
    std::vector<std::pair<QString, ui::TFont>> texts;
    auto collect = [&] {
        for (const TextControl& t : TextsOf(form)) {
            texts.emplace_back(QString::fromStdString(t.text()), t.font);
        }
    };
    collect();
    form.btnStartClick(form.btnStart);
    collect();

    auto glyphRuns = [&scene, &form](const QString& text, const ui::TFont& font) {
        QTextLayout layout(text, scene.Font(form, font));
        layout.beginLayout();
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        return layout.glyphRuns();
    };
    for (const auto& [text, font] : texts) {
        int glyphs = 0;
        for (const QGlyphRun& run : glyphRuns(text, font)) {
            for (const quint32 index : run.glyphIndexes()) {
                ++glyphs;
                EXPECT_NE(index, 0u) << "a missing glyph in \"" << text.toStdString()
                                     << "\" drawn in " << run.rawFont().familyName().toStdString();
            }
        }
        EXPECT_GT(glyphs, 0) << "nothing laid out for \"" << text.toStdString() << "\"";
        // Each Chinese character on its own, to see which face draws it.
        for (const QChar c : text) {
            if (!IsCjk(c)) continue;
            for (const QGlyphRun& run : glyphRuns(QString(c), font)) {
                EXPECT_EQ(run.rawFont().familyName(), family)
                    << "U+" << std::hex << unsigned{c.unicode()} << " in \"" << text.toStdString()
                    << "\"";
            }
        }
    }
}

// Differing pixels of two renders inside a control's area.
int PixelsDiffering(const QImage& a, const QImage& b, const ui::RectF& area) {
    int count = 0;
    const int x0 = std::max(0, static_cast<int>(area.Left));
    const int y0 = std::max(0, static_cast<int>(area.Top));
    const int x1 = std::min(a.width(), static_cast<int>(area.Right()));
    const int y1 = std::min(a.height(), static_cast<int>(area.Bottom()));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

// The text with each character replaced by an unassigned code point, which no face has
// a glyph for: what the text would look like drawn as missing-glyph boxes.
std::string AsBoxes(const std::string& utf8) {
    QString boxes;
    for (const QChar c : QString::fromStdString(utf8)) {
        boxes += c.isSpace() ? c : QChar(0x0378);
    }
    return boxes.toStdString();
}

// The rendered start scene: every Chinese text shows ink, and not the ink of as many
// missing-glyph boxes.
void LabelsAreDrawnNotBoxed(FontScene& scene) {
    TprjBrizzam& form = scene.NewWindow();
    const QImage start = scene.Render(form);
    const fs::path folder = PELORIN_FONT_ARTIFACTS;
    std::error_code made;
    fs::create_directories(folder, made);
    const std::string png =
        (folder / ("fonts-" + std::string(scene.Case().name) + ".png")).string();
    EXPECT_TRUE(start.save(QString::fromStdString(png))) << "could not write " << png;

    int checked = 0;
    for (const TextControl& t : TextsOf(form)) {
        const std::string text = t.text();
        if (!t.control->Visible() || !HasCjk(QString::fromStdString(text))) continue;
        ++checked;
        const ui::RectF area = t.control->AbsoluteRect();
        t.setText("");
        const QImage blank = scene.Render(form);
        t.setText(AsBoxes(text));
        const QImage boxed = scene.Render(form);
        t.setText(text);

        const int ink = PixelsDiffering(start, blank, area);
        const int boxInk = PixelsDiffering(boxed, blank, area);
        const int fromBoxes = PixelsDiffering(start, boxed, area);
        // Every character, 24 px or larger, inks well over 15 pixels. Boxes instead of
        // glyphs would leave the text's pixels those of the boxes.
        EXPECT_GT(ink, 15 * static_cast<int>(QString::fromStdString(text).size()))
            << t.control->Name() << " shows (almost) nothing; see " << png;
        EXPECT_GT(fromBoxes, std::max(ink, boxInk) / 4)
            << t.control->Name() << " looks like missing-glyph boxes; see " << png;
    }
    EXPECT_GE(checked, 4);
}

// The button's two phrases stand on two lines of their own in every face, whatever the
// width of its space: a face with a narrow space must not pull the second phrase's first
// character up beside the first phrase.
void ButtonPhrasesStandOnLinesOfTheirOwn(FontScene& scene) {
    const TprjBrizzam& form = scene.NewWindow();
    const ui::PaintPlan plan = scene.Host().Planner().Plan(
        form, {0, 0, form.ClientWidth(), form.ClientHeight()}, ui::qt::StyleMetrics());
    std::vector<std::string> lines;
    for (const ui::Primitive& primitive : plan.Primitives) {
        if (const auto* button = std::get_if<ui::ButtonPanel>(&primitive)) {
            for (const ui::TextLine& line : button->Lines) lines.push_back(line.Text);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"開始遊戲", "按要求舉手"}))
        << "in " << scene.KaiFamily().toStdString();
}

// Drawn, the button's text stands on two lines: the rows of the button where its text
// leaves ink form two bands, one over the other, each as tall as a line of Chinese
// characters at its size.
void ButtonDrawsItsPhrasesOnTwoLines(FontScene& scene) {
    TprjBrizzam& form = scene.NewWindow();
    const QImage drawn = scene.Render(form);
    const std::string text = form.btnStart->Text();
    form.btnStart->SetText("");
    const QImage blank = scene.Render(form);
    form.btnStart->SetText(text);

    const ui::RectF area = form.btnStart->AbsoluteRect();
    const int x0 = std::max(0, static_cast<int>(area.Left));
    const int x1 = std::min(drawn.width(), static_cast<int>(area.Right()));
    std::vector<std::pair<int, int>> bands;  // first and last row of each band of ink
    for (int y = std::max(0, static_cast<int>(area.Top));
         y < std::min(drawn.height(), static_cast<int>(area.Bottom())); ++y) {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x) ink = drawn.pixel(x, y) != blank.pixel(x, y);
        if (!ink) continue;
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    ASSERT_EQ(bands.size(), 2u) << "in " << scene.KaiFamily().toStdString();
    const float size = form.btnStart->Font().Size;
    for (const auto& [first, last] : bands) {
        EXPECT_GE(last - first + 1, static_cast<int>(size / 2))
            << "a line of rows " << first << " to " << last;
    }
}

class FontCheck : public ::testing::Test {
public:
    FontCheck(FontScene& scene, void (*check)(FontScene&)) : scene_(scene), check_(check) {}
    void TestBody() override { check_(scene_); }

private:
    FontScene& scene_;
    void (*check_)(FontScene&);
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const FontCase* fontCase = nullptr;
    for (const FontCase& c : fontCases) {
        if (argc == 2 && argv[1] == c.name) fontCase = &c;
    }
    if (!fontCase) {
        std::fprintf(stderr, "usage: font_fallback_tests CASE, one of:");
        for (const FontCase& c : fontCases) std::fprintf(stderr, " %s", c.name.data());
        std::fprintf(stderr, "\n");
        return 2;
    }

    // Fontconfig reads its configuration once, when Qt first asks it for fonts.
    std::unique_ptr<RestrictedFonts> restricted;
    try {
        if (!fontCase->files.empty()) restricted = std::make_unique<RestrictedFonts>(*fontCase);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "font_fallback_tests: %s\n", e.what());
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    FontScene scene(argc, argv, *fontCase);

    const std::pair<const char*, void (*)(FontScene&)> checks[] = {
        {"ChosenFaceMatchesAndCoversEveryText", ChosenFaceMatchesAndCoversEveryText},
        {"EveryGlyphIsReal", EveryGlyphIsReal},
        {"LabelsAreDrawnNotBoxed", LabelsAreDrawnNotBoxed},
        {"ButtonPhrasesStandOnLinesOfTheirOwn", ButtonPhrasesStandOnLinesOfTheirOwn},
        {"ButtonDrawsItsPhrasesOnTwoLines", ButtonDrawsItsPhrasesOnTwoLines},
    };
    const std::string suite = "Fonts_" + std::string(fontCase->name);
    for (const auto& [name, check] : checks) {
        ::testing::RegisterTest(
            suite.c_str(), name, nullptr, nullptr, __FILE__, __LINE__,
            [&scene, check = check]() -> ::testing::Test* { return new FontCheck(scene, check); });
    }
    return RUN_ALL_TESTS();
}
