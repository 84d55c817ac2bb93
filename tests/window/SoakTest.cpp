// Thousands of random actions on the program (the sanitized one, or the Windows one
// under Wine), then a look at what is left: still running, nothing from the
// sanitizers, memory where it was after warming up, and a round that still plays as
// it should.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <thread>

#include "RandomPlayer.h"
#include "RoundPlay.h"
#include "Scene.h"
#include "Seed.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;

// Enough warming up for every cache, AddressSanitizer's quarantine included, to fill.
constexpr int warmUpActions = 1000;
constexpr int soakActions = 5000;
constexpr int checkpoints = 5;
// Resident memory may grow this much between warm-up and the end without a leak of
// ours. The sanitizer's own book-keeping grows on its own: it keeps the call stack of
// every allocation site it meets, for good, and its allocator's caches and the small
// quarantine below come and go by a few MiB. Over 5000 actions that came to 6 to 9
// MiB in our runs, while the unsanitized program stayed flat within half a MiB; a
// leak of 3 KiB per action would pass the margin.
constexpr long marginKiB = 16 * 1024;

// Back to its own size, active, and caught up with every event sent.
bool Settle(RunningGame& game) {
    return game.CatchUp() && game.Resize(scene::Client) && game.Activate() && game.CatchUp();
}

class Soak : public WindowFixture {
protected:
    // Plays the first `actions` random actions of `seed` (the warm-up first, then the
    // soak in checkpoints) and looks at what they left.
    void PlayAndLook(std::uint64_t seed, int actions,
                     RandomPlayer::Mix mix = RandomPlayer::Mix::WithKeys);
};

void Soak::PlayAndLook(std::uint64_t seed, int actions, RandomPlayer::Mix mix) {
    RecordProperty("seed", std::to_string(seed));

    // AddressSanitizer keeps freed memory in quarantine to catch late uses of it, by
    // default up to 256 MiB: that alone would hide any growth. A small quarantine
    // still catches uses soon after a free, and fills within the warm-up.
    RunningGame& game = StartGame({"ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=4"});
    const auto [ready, start] =
        game.WaitForShot(10s, [](const Shot& s) { return scene::PicturesAtStart(s); });
    Save(start, "ready");
    ASSERT_TRUE(ready);

    std::ofstream actionLog(Artifact("actions.log"));
    RandomPlayer player(game, seed, actionLog, mix);
    const int warmUp = std::min(actions, warmUpActions);
    ASSERT_TRUE(player.Play(warmUp)) << player.Problem();
    ASSERT_TRUE(Settle(game));
    const long warmKiB = game.Process().ResidentKiB();
    std::printf("Soak: %ld KiB resident after warming up with %d actions\n", warmKiB, warmUp);

    const auto begun = std::chrono::steady_clock::now();
    long afterKiB = warmKiB;
    int soaked = 0;
    while (soaked < actions - warmUp) {
        const int checkpoint = std::min(soakActions / checkpoints, actions - warmUp - soaked);
        ASSERT_TRUE(player.Play(checkpoint)) << player.Problem();
        soaked += checkpoint;
        ASSERT_TRUE(Settle(game));
        afterKiB = game.Process().ResidentKiB();
        std::printf("Soak: %ld KiB resident after %d more\n", afterKiB, soaked);
    }
    const auto took = std::chrono::steady_clock::now() - begun;
    Save(game.Take(), "after-the-soak");

    const auto& played = player.Played();
    std::printf(
        "Soak: %d actions in %.1f s after warming up; of all %d: %d clicks, %d bursts of "
        "Start, %d drags, %d keys, %d window switches, %d resizes, %d minimise and restore, "
        "%d pauses\n",
        soaked, std::chrono::duration<double>(took).count(), warmUp + soaked, played.Clicks,
        played.Bursts, played.Drags, played.Keys, played.Switches, played.Resizes, played.Minimises,
        played.Pauses);

    ASSERT_TRUE(game.Process().Running()) << game.Log();
    EXPECT_FALSE(HasSanitizerReport(game.Log())) << game.Log();
    EXPECT_LE(afterKiB - warmKiB, marginKiB) << "memory grew during the soak";

    // A normal round still plays; by now every round has the shortest countdown.
    const SaveShot save = [this](const Shot& s, const std::string& name) { Save(s, name); };
    const auto round = PlayRound(game, {.Countdown = 2500ms}, save);
    ASSERT_TRUE(round);
    SelectAnswer(game, *round, save);

    // And it still closes cleanly, with nothing left for LeakSanitizer to find.
    game.Close();
    const auto status = game.Process().WaitExit(20s);
    ASSERT_TRUE(status) << "the program did not end after its window was closed";
    EXPECT_TRUE(status->Exited && status->Code == 0)
        << "exit code " << status->Code << ", signal " << status->Signal << "\n"
        << game.Log();
    EXPECT_FALSE(HasSanitizerReport(game.Log())) << game.Log();
}

TEST_F(Soak, ThousandsOfRandomActionsLeaveTheGameSoundAndLean) {
    PlayAndLook(TestSeed("PELORIN_SOAK_SEED"), warmUpActions + soakActions);
}

// Runs that once went wrong, played again as far as the action they went wrong at, and
// looked at as a whole soak is.
struct Replay {
    std::uint64_t Seed;
    int Actions;
};

void PrintTo(const Replay& replay, std::ostream* out) {
    *out << "seed " << replay.Seed << ", " << replay.Actions << " actions";
}

class SoakReplay : public Soak, public ::testing::WithParamInterface<Replay> {};

// Played with the actions of their day, before the keyboard joined in.
TEST_P(SoakReplay, UpToWhereItOnceWentWrong) {
    PlayAndLook(GetParam().Seed, GetParam().Actions, RandomPlayer::Mix::WithoutKeys);
}

// Both minimised the window again moments after restoring it, and the restore had
// come before the window manager's minimising animation had taken its first step.
INSTANTIATE_TEST_SUITE_P(Seeds, SoakReplay,
                         ::testing::Values(Replay{14620313522571399166U, 1353},
                                           Replay{14873530683380742362U, 5206}),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                             return "seed_" + std::to_string(info.param.Seed);
                         });

}  // namespace
}  // namespace window_test
