#include "ui/LineBreaker.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 wide, an ideograph too, but a space only 2: a narrow space.
float Advance(std::string_view utf8) {
    float width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += lead == ' ' ? 2 : 10;
        i += n;
    }
    return width;
}

TEST(BreakLines, AtSpacesAndBetweenIdeographs) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<ui::BrokenLine> expect;
    };
    const Case cases[] = {
        {"abc def", 100, true, {{"abc def", 62}}},
        {"abc def", 40, true, {{"abc", 30}, {"def", 30}}},
        {"ab   ", 100, true, {{"ab", 20}}},
        {"Sovrati", 30, true, {{"Sovrati", 70}}},  // one word: it overhangs
        {"a\nb", 100, true, {{"a", 10}, {"b", 10}}},
        {"abc def", 10, false, {{"abc def", 62}}},
        {"", 100, true, {{"", 0}}},
        {"請按指示舉上左手或右手", 50, true, {{"請按指示舉", 50}, {"上左手或右", 50}, {"手", 10}}},
        // "開始遊戲" and eight narrow spaces leave room for "按要" on the first line; the
        // run of spaces is the better break.
        {"開始遊戲        按要求舉手", 80, true, {{"開始遊戲", 40}, {"按要求舉手", 50}}},
        // Without a run of spaces on the line, ideographs break where they must.
        {"開始遊戲 按要求舉手",
         30,
         true,
         {{"開始遊", 30}, {"戲", 10}, {"按要求", 30}, {"舉手", 20}}},
        {"Time Up 左右", 75, true, {{"Time Up", 62}, {"左右", 20}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::BreakLines(c.text, c.width, c.wrap, Advance), c.expect)
            << '"' << c.text << "\" in " << c.width;
    }
}

}  // namespace
