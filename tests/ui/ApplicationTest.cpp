#include "ui/Application.h"

#include <cstdint>
#include <vector>

#include "ScriptedRandom.h"
#include "ui/Form.h"
#include "ui/VirtualClock.h"

namespace {

// A window draws from its application's source: the one the application was given,
// or else its own generator, seeded with the number it was given.
TEST(ApplicationRandom, WindowsDrawFromTheSourceTheApplicationWasGiven) {
    ui::VirtualClock clock;
    ScriptedRandom draws;
    ui::TApplication app(clock, draws);
    ui::TForm* form = nullptr;
    app.CreateForm(form);
    for (int draw : {1, 0, 4}) draws.Queue(draw);
    EXPECT_EQ(form->Random(2), 1);
    EXPECT_EQ(form->Random(2), 0);
    EXPECT_EQ(form->Random(5), 4);
    EXPECT_EQ(draws.Ranges(), (std::vector<int>{2, 2, 5}));
}

TEST(ApplicationRandom, ASeedGivesItsOwnSequence) {
    auto sequence = [](std::uint64_t seed) {
        ui::VirtualClock clock;
        ui::TApplication app(clock, seed);
        ui::TForm* form = nullptr;
        app.CreateForm(form);
        std::vector<int> drawn;
        for (int i = 0; i < 64; ++i) drawn.push_back(form->Random(2));
        return drawn;
    };
    const std::vector<int> first = sequence(11);
    EXPECT_EQ(sequence(11), first) << "the same seed, the same draws";
    EXPECT_NE(sequence(12), first) << "another seed, other draws";
    for (int draw : first) EXPECT_TRUE(draw == 0 || draw == 1) << draw;
}

}  // namespace
