#include "RandomPlayer.h"

#include <span>
#include <thread>

#include "Scene.h"

namespace window_test {

namespace {

enum class Action {
    Start,
    Picture,
    Anywhere,
    Burst,
    Drag,
    Switch,
    Resize,
    Minimise,
    Pause,
    Key,
    HeldKey
};

// Out of 1000. Clicks dominate; the slow actions are rare enough to keep the whole
// run near a minute.
struct Weighted {
    Action action;
    int weight;
};
constexpr Weighted withKeys[] = {
    {Action::Start, 290}, {Action::Picture, 280}, {Action::Anywhere, 220}, {Action::Burst, 40},
    {Action::Drag, 50},   {Action::Key, 30},      {Action::HeldKey, 10},   {Action::Switch, 35},
    {Action::Resize, 30}, {Action::Minimise, 12}, {Action::Pause, 3},
};
constexpr Weighted withoutKeys[] = {
    {Action::Start, 330}, {Action::Picture, 280}, {Action::Anywhere, 220},
    {Action::Burst, 40},  {Action::Drag, 50},     {Action::Switch, 35},
    {Action::Resize, 30}, {Action::Minimise, 12}, {Action::Pause, 3},
};

// The keys the window acts on, and one it must leave the focus with.
constexpr const char* keys[] = {"space", "Return", "KP_Enter", "Tab"};

// The program is asked to show it has caught up this often, so that the input never
// runs far ahead of it.
constexpr int actionsPerPing = 25;

}  // namespace

RandomPlayer::RandomPlayer(RunningGame& game, std::uint64_t seed, std::ostream& log, Mix mix)
    : game_(game), log_(log), mix_(mix), random_(seed), client_(scene::Client) {}

int RandomPlayer::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

void RandomPlayer::Nap(int maxMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Between(0, maxMs)));
}

QPoint RandomPlayer::PointIn(QRect area) {
    // Only inside the window: a click past its edge would land on the frame's buttons.
    area = area.intersected(QRect(QPoint(0, 0), client_));
    if (area.isEmpty()) return PointInWindow();
    return {Between(area.left(), area.right()), Between(area.top(), area.bottom())};
}

QPoint RandomPlayer::PointInWindow() { return PointIn(QRect(QPoint(0, 0), client_)); }

bool RandomPlayer::CaughtUp() {
    if (game_.CatchUp()) return true;
    problem_ = "the input or the program got stuck";
    return false;
}

bool RandomPlayer::Play(int count) {
    for (int i = 1; i <= count; ++i) {
        if (!PlayOne()) return false;
        if (i % actionsPerPing == 0 && !CaughtUp()) return false;
    }
    return true;
}

bool RandomPlayer::PlayOne() {
    int roll = Between(0, 999);
    Action action = Action::Start;
    const auto& mix = mix_ == Mix::WithKeys ? std::span<const Weighted>(withKeys)
                                            : std::span<const Weighted>(withoutKeys);
    for (const Weighted& w : mix) {
        if (roll < w.weight) {
            action = w.action;
            break;
        }
        roll -= w.weight;
    }
    const QRect pictures[] = {scene::LeftPicture, scene::RightPicture, scene::Logo,
                              scene::PictureRows};
    static const char* const names[] = {"start", "picture", "anywhere", "burst",
                                        "drag",  "switch",  "resize",   "minimise",
                                        "pause", "key",     "held key"};
    log_ << ++played_ << ' ' << names[static_cast<int>(action)] << std::endl;
    switch (action) {
        case Action::Start:
            game_.Click(PointIn(scene::StartButton));
            ++tally_.Clicks;
            Nap(4);
            return true;
        case Action::Picture:
            game_.Click(PointIn(pictures[Between(0, 3)]));
            ++tally_.Clicks;
            Nap(4);
            return true;
        case Action::Anywhere:
            game_.Click(PointInWindow());
            ++tally_.Clicks;
            Nap(4);
            return true;
        case Action::Burst:
            for (int n = Between(5, 60); n > 0; --n) game_.Click(PointIn(scene::StartButton));
            ++tally_.Bursts;
            return true;
        case Action::Drag:
            game_.Press(Between(0, 1) ? PointIn(scene::StartButton) : PointInWindow());
            Nap(30);
            game_.Release(PointInWindow());
            ++tally_.Drags;
            return true;
        case Action::Switch:
            // The window manager takes the focus to where a press lands: every click
            // must be through before the switch, or one would take the focus back.
            if (!CaughtUp()) return false;
            // Sometimes too short for the toolkit to notice, mostly long enough.
            if (!game_.ActivateOther(std::chrono::milliseconds(Between(0, 120)))) {
                problem_ = "the other window did not become active";
                return false;
            }
            if (!game_.Activate()) {
                problem_ = "the game's window did not become active again";
                return false;
            }
            ++tally_.Switches;
            return true;
        case Action::Resize:
            // Clicks still on their way must land where they were aimed.
            if (!CaughtUp()) return false;
            client_ = QSize(Between(600, 1150), Between(450, 820));
            if (!game_.Resize(client_)) {
                problem_ = "the window manager did not resize the window";
                return false;
            }
            ++tally_.Resizes;
            return true;
        case Action::Minimise:
            if (!CaughtUp()) return false;
            if (!game_.Iconify()) {
                problem_ = "the window did not minimise";
                return false;
            }
            Nap(50);
            if (!game_.Activate()) {
                problem_ = "the window did not come back from minimised";
                return false;
            }
            ++tally_.Minimises;
            return true;
        case Action::Key:
            game_.Tap(keys[Between(0, 3)]);
            ++tally_.Keys;
            Nap(4);
            return true;
        case Action::HeldKey: {
            // Held long enough, now and then, for the server to repeat it.
            const char* key = keys[Between(0, 2)];
            game_.Key(key, true);
            Nap(700);
            game_.Key(key, false);
            ++tally_.Keys;
            return true;
        }
        case Action::Pause:
            std::this_thread::sleep_for(std::chrono::milliseconds(Between(200, 1200)));
            ++tally_.Pauses;
            return true;
    }
    return true;
}

}  // namespace window_test
