#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "RunningGame.h"

namespace window_test {

// Plays the window like a restless class: clicks anywhere, most often on Start and the
// pictures, bursts of Start as fast as events go, presses dragged off before release,
// Space, Enter and Tab tapped or held, trips to another window, resizes, minimising
// and restoring, and now and then a pause long enough for a cue or an answer to come
// up. The same seed plays the same actions.
class RandomPlayer {
public:
    // The actions drawn from: all of them, or those of the runs played before the
    // keyboard joined in, which a seed of theirs plays again as it did then.
    enum class Mix { WithKeys, WithoutKeys };

    // Each action played is written to `log`, one line each.
    RandomPlayer(RunningGame& game, std::uint64_t seed, std::ostream& log, Mix mix = Mix::WithKeys);

    // Plays `count` actions; false, with Problem() saying why, as soon as the window
    // manager or the program stops answering.
    bool Play(int count);
    [[nodiscard]] const std::string& Problem() const { return problem_; }

    // How many of each action were played so far.
    struct Tally {
        int Clicks = 0, Bursts = 0, Drags = 0, Keys = 0, Switches = 0, Resizes = 0, Minimises = 0,
            Pauses = 0;
    };
    [[nodiscard]] const Tally& Played() const { return tally_; }

private:
    bool PlayOne();
    // Waits until the program has handled every event sent so far.
    bool CaughtUp();
    QPoint PointIn(QRect area);
    QPoint PointInWindow();
    int Between(int low, int high);
    void Nap(int maxMs);

    RunningGame& game_;
    std::ostream& log_;
    Mix mix_;
    std::mt19937_64 random_;
    long played_ = 0;
    QSize client_;
    Tally tally_;
    std::string problem_;
};

}  // namespace window_test
