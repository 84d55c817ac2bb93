#include "RoundPlay.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace window_test {

namespace {

using namespace std::chrono_literals;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

long Ms(std::chrono::steady_clock::duration d) { return duration_cast<milliseconds>(d).count(); }

}  // namespace

std::optional<RoundSeen> PlayRound(RunningGame& game, const RoundExpectation& expected,
                                   const SaveShot& save) {
    const auto pressed = std::chrono::steady_clock::now();
    game.Click(scene::StartButton.center());

    // At once: both pictures and both labels gone, the instruction up, nothing that
    // looks like a cue, and no "Time Up".
    auto cleared = [&](const Shot& s) {
        return scene::AllWhite(s, scene::PictureRows) && scene::AllWhite(s, scene::LabelRows) &&
               scene::InstructionWidth(s) > 400 && scene::TimeUpHidden(s) &&
               (!expected.FirstPress || s.Count(scene::Pie, scene::IsYellow) == 0);
    };
    const auto [wasCleared, clearedShot] = game.WaitForShot(1500ms, cleared);
    save(clearedShot, "round-cleared");
    EXPECT_TRUE(wasCleared) << "Start did not clear the board for the cue";
    EXPECT_LT(Ms(clearedShot.Taken() - pressed), 800)
        << "the board must be clear at once, well before the cue is due";

    const auto [cued, cueShot] =
        game.WaitForShot(3000ms, [](const Shot& s) { return scene::ReadCue(s).has_value(); });
    save(cueShot, "round-cue");
    if (!cued) {
        ADD_FAILURE() << "no cue came up within 3 s of Start";
        return std::nullopt;
    }
    const long cueAt = Ms(cueShot.Taken() - pressed);
    EXPECT_GE(cueAt, 800) << "the cue comes a second after Start";
    EXPECT_LE(cueAt, 2500) << "the cue comes a second after Start";
    const scene::Cue cue = *scene::ReadCue(cueShot);
    EXPECT_LE(cue.Ink.width(), 250) << "one cue label only";
    EXPECT_LE(cue.Ink.height(), 58) << "one cue label only";
    if (cue.Place) {
        EXPECT_EQ(*cue.Place, cue.Says) << "the cue stands on the side it names";
    }
    EXPECT_TRUE(scene::AllWhite(cueShot, scene::PictureRows)) << "no picture with the cue";
    EXPECT_TRUE(scene::TimeUpHidden(cueShot));
    // The pie starts again from 12 o'clock: its last quarters are far from filled.
    const scene::PieQuarters atCue = scene::ReadPie(cueShot);
    EXPECT_FALSE(atCue.Filled[2] || atCue.Filled[3]) << "the pie restarts empty at the cue";

    const auto [timeUp, upShot] = game.WaitForShot(
        expected.Countdown + 3000ms, [](const Shot& s) { return scene::TimeUpShown(s); });
    if (!timeUp) {
        save(upShot, "round-no-time-up");
        ADD_FAILURE() << "no \"Time Up\" within the countdown and 3 s";
        return std::nullopt;
    }
    const long countdown = Ms(upShot.Taken() - cueShot.Taken());
    EXPECT_GE(countdown, expected.Countdown.count() - 1000) << "\"Time Up\" came early";
    EXPECT_LE(countdown, expected.Countdown.count() + 2000) << "\"Time Up\" came late";

    // "Time Up" and the answer come with the same paint; read them from one shot a
    // moment later, when nothing is moving any more.
    const auto [answered, answerShot] = game.WaitForShot(1000ms, [](const Shot& s) {
        return scene::TimeUpShown(s) && scene::ReadPicture(s) && scene::ReadPie(s).Full();
    });
    save(answerShot, "round-answer");
    EXPECT_TRUE(answered) << "no answer picture or no full pie with \"Time Up\"";
    const auto picture = scene::ReadPicture(answerShot);
    if (!picture) return std::nullopt;
    EXPECT_EQ(picture->Raised, cue.Says)
        << "the answer shows the hand the cue named: cue says " << scene::Name(cue.Says);
    EXPECT_LE(picture->Ink.width(), 250) << "one picture only";
    EXPECT_NEAR(picture->Ink.center().x(), cue.Ink.center().x(), 25)
        << "the picture comes up above its cue";
    const auto cueNow = scene::ReadCue(answerShot);
    EXPECT_TRUE(cueNow && cueNow->Ink == cue.Ink) << "the cue stays as it was";
    EXPECT_TRUE(scene::ReadPie(answerShot).Full()) << "the pie is a full disc";
    EXPECT_TRUE(scene::ReadPieByArea(answerShot).Full()) << "the pie is a full disc";
    // The picture's box stands centred over the cue, and the other box stays empty.
    const QRect box(cue.Ink.center().x() - 125, scene::LeftPicture.y(), 250, 300);
    EXPECT_GT(answerShot.Count(box, scene::IsNotWhite), 250 * 300 * 15 / 100)
        << "the answer picture is not under its cue";
    const QRect other = cue.Says == scene::Side::Left ? scene::RightPicture : scene::LeftPicture;
    EXPECT_TRUE(scene::AllWhite(answerShot, other)) << "the other picture shows too";
    std::printf("Round: cleared after %ld ms, cue \"%s\" after %ld ms, Time Up %ld ms later\n",
                Ms(clearedShot.Taken() - pressed), scene::Name(cue.Says), cueAt, countdown);
    return RoundSeen{cue.Says, picture->Ink, cue.Ink};
}

std::optional<QRect> SelectAnswer(RunningGame& game, const RoundSeen& round, const SaveShot& save) {
    game.Click(round.PictureInk.center());
    const auto [framed, shot] = game.WaitForShot(3000ms, [&](const Shot& s) {
        const auto frame = scene::ReadFrame(s);
        return frame && scene::FrameAround(s, *frame, round.PictureInk);
    });
    save(shot, "answer-selected");
    EXPECT_TRUE(framed) << "no frame around the clicked answer";
    const auto frame = scene::ReadFrame(shot);
    if (!frame) return std::nullopt;
    // 10 out from the picture's box, which stands centred over the cue.
    const int boxLeft = round.CueInk.center().x() - 125;
    EXPECT_NEAR(frame->left() + 10, boxLeft, 12) << "the frame is not around the picture";
    return frame;
}

}  // namespace window_test
