/*
 * Checks which font face is picked for a family name and a sample text, with a fake measure that
 * says what the installed faces can draw. Face is asked once per table row, with a fresh measure
 * each time; Candidates is checked for the order of its list, which decides between several faces
 * that would do. Where no listed face draws the whole sample, the Chinese family can still get a
 * partial or a platform face, while Arial gets an empty name, meaning the platform's own.
 */
#include "ui/FontFallback.h"

#include <algorithm>

#include "PlanFakes.h"

namespace {

TEST(FontFallback, ChoosesTheFirstListedFaceThatDrawsTheWholeSample) {
    struct Case {
        const char* what;
        const char* family;
        // complete holds the faces that draw the whole sample, cjkOnly those that draw just its
        // Chinese part. A cjkOnly face loses to a complete one even when it stands earlier in the
        // list, as the Pelorin Kai row shows.
        std::set<std::string> complete, cjkOnly;
        // A Chinese face the platform can name outside the list; the Arial rows show that it is
        // not used for a family that is not Chinese.
        std::string anyCjk;
        std::string expect;
    };
    // Latin and Chinese letters together, so a face with only one of the two scripts does not draw
    // it whole.
    const std::string sample = "Sovrati左右手";
    const Case cases[] = {
        {"the kai face of Linux",
         "DFKai-SB",
         {"AR PL UKai TW", "Noto Sans CJK TC"},
         {},
         "",
         "AR PL UKai TW"},
        {"the face asked for, where installed",
         "DFKai-SB",
         {"DFKai-SB", "AR PL UKai TW"},
         {},
         "",
         "DFKai-SB"},
        {"the kai face the program carries before any other installed one",
         "DFKai-SB",
         {"Pelorin Kai", "AR PL UKai TW", "Microsoft JhengHei"},
         {},
         "",
         "Pelorin Kai"},
        {"the face asked for before the program's own",
         "DFKai-SB",
         {"DFKai-SB", "Pelorin Kai"},
         {},
         "",
         "DFKai-SB"},
        {"the program's own face must draw the sample to be taken",
         "DFKai-SB",
         {"AR PL UKai TW"},
         {"Pelorin Kai"},
         "",
         "AR PL UKai TW"},
        {"a Windows face before the Linux ones",
         "DFKai-SB",
         {"Microsoft JhengHei", "Noto Sans CJK TC"},
         {},
         "",
         "Microsoft JhengHei"},
        {"any Chinese face the platform has",
         "DFKai-SB",
         {"DejaVu Sans"},
         {},
         "Some Hei",
         "Some Hei"},
        {"a face without Latin letters rather than none",
         "DFKai-SB",
         {},
         {"Droid Sans Fallback"},
         "",
         "Droid Sans Fallback"},
        {"Arial's metrics twin",
         "Arial",
         {"Liberation Sans", "DejaVu Sans"},
         {},
         "Some Hei",
         "Liberation Sans"},
        {"Arial where installed", "Arial", {"Arial", "Pelorin Sans"}, {}, "", "Arial"},
        {"else the program's own face with Arial's metrics",
         "Arial",
         {"Pelorin Sans", "Liberation Sans"},
         {},
         "",
         "Pelorin Sans"},
        {"the platform's own face when nothing fits", "Arial", {}, {}, "Some Hei", ""},
        {"no family named: the platform's own", "", {"DejaVu Sans"}, {}, "", ""},
    };
    for (const Case& c : cases) {
        FakeMeasure measure;
        measure.complete = c.complete;
        measure.cjkOnly = c.cjkOnly;
        measure.anyCjk = c.anyCjk;
        ui::FontFallback fallback(measure);
        EXPECT_EQ(fallback.Face(c.family, sample), c.expect) << c.what;
    }
}

TEST(FontFallback, KaiFacesComeFirst) {
    const auto list = ui::FontFallback::Candidates("DFKai-SB");
    auto at = [&](const char* face) {
        // A face not in the list gives the list's size, more than any real index, so each face on
        // the left of a less-than check below must be present.
        return std::find(list.begin(), list.end(), face) - list.begin();
    };
    EXPECT_EQ(at("DFKai-SB"), 0);
    EXPECT_LT(at("標楷體"), at("Pelorin Kai"));
    EXPECT_LT(at("Pelorin Kai"), at("AR PL UKai TW"));
    EXPECT_LT(at("AR PL UKai TW"), at("Microsoft JhengHei"));
    EXPECT_LT(at("Microsoft JhengHei"), at("Noto Sans CJK TC"));
    EXPECT_LT(at("Droid Sans Fallback"), static_cast<long>(list.size()));
    EXPECT_EQ(ui::FontFallback::Candidates("dfkai-sb").front(), "dfkai-sb") << "any case";
    EXPECT_EQ(ui::FontFallback::Candidates("Arial")[1], "Pelorin Sans");
    EXPECT_EQ(ui::FontFallback::Candidates("Arial")[2], "Liberation Sans");
}

}  // namespace
