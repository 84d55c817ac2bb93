#include "RoundPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "Waiting.h"

namespace window_test {

namespace {

using namespace std::chrono_literals;

// A round's plain timers, in order.
constexpr size_t cueTimer = 0, answerTimer = 1;

}  // namespace

std::chrono::milliseconds Countdown(int n) {
    return std::chrono::milliseconds(std::max(2500, 6000 - 250 * n));
}

RoundWatch::RoundWatch(RunningGame& game, const RoundExpectation& expected, SaveShot save,
                       const std::function<void()>& press)
    : game_(game), expected_(expected), save_(std::move(save)) {
    pressed_ = Clock::now();
    // Started with the press, they are as late as this machine makes a sleeping
    // process's timers right now; the program's own cue and answer are chained the same
    // way, the answer's timer set when the cue's went off.
    clearing_ = std::make_unique<Allowance>(pressed_, AtOnceMargin);
    controls_ = std::make_unique<ControlTimers>(
        pressed_, std::vector<Clock::duration>{CueDelay, expected_.Countdown});
    if (press) {
        press();
    } else {
        game_.Click(scene::StartButton.center());
    }
}

bool RoundWatch::Cleared() {
    // At once: both pictures and both labels gone, the instruction up, nothing that
    // looks like a cue, and no "Time Up".
    auto cleared = [&](const Shot& s) {
        return scene::AllWhite(s, scene::PictureRows) && scene::AllWhite(s, scene::LabelRows) &&
               scene::InstructionWidth(s) > 400 && scene::TimeUpHidden(s) &&
               (!expected_.FirstPress || s.Count(scene::Pie, scene::IsYellow) == 0);
    };
    const Seen seen = WatchFor(game_, pressed_, pressed_ + 1500ms, cleared);
    save_(seen.At, "round-cleared");
    last_ = seen.At;
    if (!seen.Came) {
        ADD_FAILURE() << "Start did not clear the board for the cue";
        return false;
    }
    ExpectAtOnce(seen, "the board cleared by Start", *clearing_);
    clearedAt_ = {Ms(seen.NotYet - pressed_), Ms(seen.By - pressed_)};
    return true;
}

std::optional<scene::Cue> RoundWatch::Cue() {
    // The board as Start cleared it, no cue yet, unless it was never seen clear.
    const Clock::time_point notYet = clearedAt_ ? last_.Taken() : pressed_;
    const Seen seen = WatchFor(
        game_, notYet, CueDue() + 3s, [](const Shot& s) { return scene::ReadCue(s).has_value(); },
        [](const Shot& s) {
            return scene::TimeUpHidden(s) && scene::AllWhite(s, scene::PictureRows);
        });
    save_(seen.At, "round-cue");
    last_ = seen.At;
    if (!seen.Held) save_(seen.Broke, "round-before-the-cue");
    EXPECT_TRUE(seen.Held) << "\"Time Up\" or a picture came before the cue";
    if (!seen.Came) {
        ADD_FAILURE() << "no cue came up within 4 s of Start";
        return std::nullopt;
    }
    ExpectOnTime(seen, "the cue", pressed_, CueDue(), controls_->Woke(cueTimer), DeadlineMargin);
    cueAt_ = {Ms(seen.NotYet - pressed_), Ms(seen.By - pressed_)};

    const scene::Cue cue = *scene::ReadCue(seen.At);
    EXPECT_LE(cue.Ink.width(), 250) << "one cue label only";
    EXPECT_LE(cue.Ink.height(), 58) << "one cue label only";
    if (cue.Place) {
        EXPECT_EQ(*cue.Place, cue.Says) << "the cue stands on the side it names";
    }
    EXPECT_TRUE(scene::AllWhite(seen.At, scene::PictureRows)) << "no picture with the cue";
    EXPECT_TRUE(scene::TimeUpHidden(seen.At));
    // The pie starts again from 12 o'clock: its last quarters are far from filled.
    const scene::PieQuarters atCue = scene::ReadPie(seen.At);
    EXPECT_FALSE(atCue.Filled[2] || atCue.Filled[3]) << "the pie restarts empty at the cue";
    cue_ = cue;
    return cue;
}

bool RoundWatch::CountsDownUntil(Clock::time_point until) {
    if (!cue_) {
        ADD_FAILURE() << "no cue to count down from";
        return false;
    }
    const QRect ink = cue_->Ink;
    const bool held = HoldsUntil(
        game_, until,
        [&](const Shot& s) {
            const auto cue = scene::ReadCue(s);
            return cue && cue->Ink == ink && scene::TimeUpHidden(s) &&
                   scene::AllWhite(s, scene::PictureRows);
        },
        last_);
    if (!held) save_(last_, "round-not-counting-down");
    return held;
}

std::optional<RoundSeen> RoundWatch::Answer() {
    if (!cue_) {
        ADD_FAILURE() << "no cue to answer";
        return std::nullopt;
    }
    const scene::Cue cue = *cue_;
    // The last shot taken still counted down: no "Time Up" in it.
    const Seen seen = WatchFor(
        game_, last_.Taken(), AnswerDue() + 3s, [](const Shot& s) { return scene::TimeUpShown(s); },
        [&](const Shot& s) {
            const auto now = scene::ReadCue(s);
            return now && now->Ink == cue.Ink && scene::AllWhite(s, scene::PictureRows);
        });
    last_ = seen.At;
    if (!seen.Held) save_(seen.Broke, "round-during-the-countdown");
    EXPECT_TRUE(seen.Held) << "the cue went or a picture came during the countdown";
    if (!seen.Came) {
        save_(seen.At, "round-no-time-up");
        ADD_FAILURE() << "no \"Time Up\" within the countdown and 3 s";
        return std::nullopt;
    }
    ExpectOnTime(seen, "\"Time Up\"", pressed_, AnswerDue(), controls_->Woke(answerTimer),
                 DeadlineMargin);

    // "Time Up" and the answer come with the same paint; read them from one shot a
    // moment later, when nothing is moving any more.
    const auto [answered, answerShot] = game_.WaitForShot(1000ms, [](const Shot& s) {
        return scene::TimeUpShown(s) && scene::ReadPicture(s) && scene::ReadPie(s).Full();
    });
    save_(answerShot, "round-answer");
    last_ = answerShot;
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
    // Each step's times after the press, as far as the shots tell: the last shot without
    // it, the first with it in hand; then when it was due and when the plain timer woke.
    const auto [clearedAfter, clearedBy] = clearedAt_.value_or(std::pair{-1L, -1L});
    std::printf(
        "Round: cleared %ld-%ld ms; cue \"%s\" %ld-%ld ms, due %ld, plain timer %ld; "
        "Time Up %ld-%ld ms, due %ld, plain timer %ld\n",
        clearedAfter, clearedBy, scene::Name(cue.Says), cueAt_->first, cueAt_->second,
        Ms(CueDue() - pressed_), Ms(controls_->Woke(cueTimer) - pressed_),
        Ms(seen.NotYet - pressed_), Ms(seen.By - pressed_), Ms(AnswerDue() - pressed_),
        Ms(controls_->Woke(answerTimer) - pressed_));
    return RoundSeen{cue.Says, picture->Ink, cue.Ink};
}

std::optional<RoundSeen> PlayRound(RunningGame& game, const RoundExpectation& expected,
                                   const SaveShot& save) {
    RoundWatch round(game, expected, save);
    round.Cleared();
    if (!round.Cue()) return std::nullopt;
    return round.Answer();
}

std::optional<QRect> SelectAnswer(RunningGame& game, const RoundSeen& round, const SaveShot& save) {
    const auto clicked = Clock::now();
    Allowance allowance(clicked, AtOnceMargin);
    game.Click(round.PictureInk.center());
    const Seen seen = WatchFor(game, clicked, clicked + 3s, [&](const Shot& s) {
        const auto frame = scene::ReadFrame(s);
        return frame && scene::FrameAround(s, *frame, round.PictureInk);
    });
    save(seen.At, "answer-selected");
    EXPECT_TRUE(seen.Came) << "no frame around the clicked answer";
    if (seen.Came) ExpectAtOnce(seen, "the frame around the clicked answer", allowance);
    const auto frame = scene::ReadFrame(seen.At);
    if (!frame) return std::nullopt;
    // 10 out from the picture's box, which stands centred over the cue.
    const int boxLeft = round.CueInk.center().x() - 125;
    EXPECT_NEAR(frame->left() + 10, boxLeft, 12) << "the frame is not around the picture";
    return frame;
}

}  // namespace window_test
