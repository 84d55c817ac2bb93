// The round as a child sees it: clicks Start through XTest and watches the X server's
// screen, not the program, for the cue, the pie's frames and the answer. Plays the
// same rounds on a program and on a baseline that draws at the same deadlines (a bare
// window), one after the other in the same run, and prints both with their ratio.
//
//   pelorin_screen_probe [--present] ROUNDS NAME TITLE COMMAND BASE_NAME BASE_TITLE BASE_COMMAND
//
// Each COMMAND is a shell command that opens a window whose title contains TITLE, with
// the game's client area at a scale of 1; it is stopped at the end. The screen is
// grabbed in shared memory every half millisecond, only the rows that tell what is
// awaited at the time. With --present, F11 first puts each window's stage on the whole
// screen, and the probe clicks and watches the same places where presentation puts
// them, at the stage's scale.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ProbeLayout.h"
#include "ResultTable.h"
#include "Rounds.h"
#include "ScreenWatch.h"
#include "StagePlace.h"
#include "Stats.h"

namespace {

using namespace bench::probe;
using namespace bench::watch;

constexpr std::int64_t pollNs = msNs / 2;
// How long before a deadline the probe starts watching for it.
constexpr std::int64_t leadNs = 30 * msNs;
// How long after its deadline a step that has not shown counts as missed.
constexpr std::int64_t missedNs = 500 * msNs;
// Before the first click: the window mapped, activated and painted.
constexpr std::int64_t settleNs = 2000 * msNs;
// Before the cue, when the rows it will change are taken as they stand.
constexpr std::int64_t baselineNs = 400 * msNs;
// After an answer, before the next press.
constexpr std::int64_t pauseNs = 400 * msNs;
// A change first seen after the probe itself was kept off the processors this long
// may have come at any moment of that time: it is left untimed, not counted as late.
constexpr std::int64_t blindNs = 2 * msNs;

struct Figures {
    std::vector<double> cueMs;
    std::vector<double> answerMs;
    // Each pie frame: from its due time to the first change of the pie's box after it.
    std::vector<double> frameMs;
    // Steps that never showed, and rounds whose cue the probe woke too late to time.
    int missed = 0;
    int probeLate = 0;
    // Cues, answers and pie frames first seen after the probe had looked away.
    int untimedCues = 0;
    int untimedAnswers = 0;
    int untimedFrames = 0;
};

// A hand holds the button down for a while before it lets go: 80 to 150 ms in a quick
// click. Released at once, the release would reach the program while it paints the
// pressed button, which no hand's click makes it do.
constexpr std::int64_t holdNs = 50 * msNs;

// Clicks and returns when the release was sent: the earliest the program can learn of
// the click, so that the time it takes the server to pass the release on counts
// against the program, as it does for a child.
std::int64_t Click(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    SleepUntil(NowNs() + holdNs);
    const std::int64_t sent = NowNs();
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return sent;
}

// Where the design's client area lies on the root window, and at what scale.
struct Stage {
    int x = 0;
    int y = 0;
    float scale = 1;
    friend bool operator==(const Stage&, const Stage&) = default;
};

unsigned long PixelAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Presses F11 in the window, waits for it to cover the screen and settle, and takes the
// stage's place from the layer's placement for that size. The premise is checked on
// the screen itself: the surround's grey on both sides of the stage and none at its
// corner, or the probe would time marks at places that show something else.
std::optional<Stage> Present(Display* display, Window window) {
    const int screen = DefaultScreen(display);
    const int screenWidth = DisplayWidth(display, screen);
    const int screenHeight = DisplayHeight(display, screen);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    SleepUntil(NowNs() + 100 * msNs);
    const KeyCode f11 = XKeysymToKeycode(display, XK_F11);
    XTestFakeKeyEvent(display, f11, True, CurrentTime);
    XSync(display, False);
    SleepUntil(NowNs() + holdNs);
    XTestFakeKeyEvent(display, f11, False, CurrentTime);
    XSync(display, False);
    XWindowAttributes a{};
    const std::int64_t pressed = NowNs();
    for (;;) {
        XGetWindowAttributes(display, window, &a);
        if (a.width == screenWidth && a.height == screenHeight) break;
        if (NowNs() - pressed > 5000 * msNs) {
            std::fprintf(stderr, "probe: after F11 the window is %dx%d, not the screen's %dx%d\n",
                         a.width, a.height, screenWidth, screenHeight);
            return std::nullopt;
        }
        SleepUntil(NowNs() + 20 * msNs);
    }
    SleepUntil(NowNs() + settleNs);
    Stage stage;
    Window child = 0;
    int wx = 0;
    int wy = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &wx, &wy, &child);
    const StageOnScreen p = PlaceStageOn(a.width, a.height);
    stage = {wx + p.left, wy + p.top, p.scale};
    const unsigned long grey = SurroundRgb();
    const int middle = wy + a.height / 2;
    const bool besides = p.left > 0;
    const unsigned long before = besides ? PixelAt(display, wx + p.left / 2, middle)
                                         : PixelAt(display, wx + a.width / 2, wy + p.top / 2);
    const unsigned long after =
        besides ? PixelAt(display, wx + (p.right + a.width) / 2, middle)
                : PixelAt(display, wx + a.width / 2, wy + (p.bottom + a.height) / 2);
    const unsigned long corner = PixelAt(display, stage.x + 1, stage.y + 1);
    if (before != grey || after != grey || corner == grey) {
        std::fprintf(stderr,
                     "probe: no stage where presentation puts it on %dx%d: surround %06lx and "
                     "%06lx, stage corner %06lx\n",
                     a.width, a.height, before, after, corner);
        return std::nullopt;
    }
    return stage;
}

std::optional<Figures> Play(Display* display, int rounds, const std::string& title,
                            const std::string& command, bool present, Stage& placed) {
    // The last program's window may still be on its way out.
    for (int i = 0; i < 100 && FindWindow(display, title); ++i) {
        SleepUntil(NowNs() + 50 * msNs);
    }
    const Target target(command);
    const std::int64_t launched = NowNs();
    std::optional<Window> window;
    while (!window && NowNs() - launched < 30'000 * msNs) {
        window = FindWindow(display, title);
        if (!window) SleepUntil(NowNs() + 50 * msNs);
    }
    if (!window) {
        std::fprintf(stderr, "probe: no window titled \"%s\" from: %s\n", title.c_str(),
                     command.c_str());
        return std::nullopt;
    }
    SleepUntil(NowNs() + settleNs);
    XRaiseWindow(display, *window);
    XSync(display, False);
    if (present) {
        const std::optional<Stage> stage = Present(display, *window);
        if (!stage) return std::nullopt;
        placed = *stage;
    } else {
        const Origin o = ClientOrigin(display, *window);
        placed = {o.x, o.y, 1};
    }
    const int x = placed.x;
    const int y = placed.y;
    const auto at = [&](const Box& b) { return OnStage(b, placed.scale, 0, 0); };
    if (std::getenv("PELORIN_PROBE_DEBUG")) {
        std::fprintf(stderr, "probe: window 0x%lx, client taken at %d,%d, scale %.3f\n", *window, x,
                     y, static_cast<double>(placed.scale));
    }

    const Box startBox = at(start);
    Grab cue(display, at(cueRows));
    Grab answer(display, at(answerRows));
    Grab pieBox(display, at(pie));
    Figures f;
    std::int32_t press = 0;
    for (int r = 0; r < rounds; ++r) {
        const std::int64_t t0 = Click(display, x + startBox.x + startBox.width / 2,
                                      y + startBox.y + startBox.height / 2);
        press = rounds::NextPress(press);
        const std::int64_t cueDue = t0 + cueDelayMs * msNs;
        const std::int64_t answerDue = cueDue + std::int64_t{rounds::RevealDelay(press)} * msNs;
        // What the press changed has settled well before the cue.
        SleepUntil(cueDue - baselineNs);
        cue.Changed(x, y);
        pieBox.Changed(x, y);
        answer.Changed(x, y);
        // A probe kept off the processors past the cue cannot tell when it came.
        const bool probeLate = NowNs() > cueDue - leadNs;
        if (probeLate) ++f.probeLate;
        std::optional<std::int64_t> cueSeen;
        std::optional<std::int64_t> answerSeen;
        bool cueBlind = false;
        bool answerBlind = false;
        struct Change {
            std::int64_t at;
            bool blind;
        };
        std::vector<Change> pieChanges;
        std::int64_t tick = cueDue - leadNs;
        // As if it had looked one poll before the first look it means to take.
        std::int64_t lastLook = tick - pollNs;
        while (!answerSeen && tick < answerDue + missedNs) {
            SleepUntil(tick);
            const std::int64_t now = NowNs();
            const bool blind = now - lastLook > blindNs;
            lastLook = now;
            if (!cueSeen && cue.Changed(x, y)) {
                cueSeen = now;
                cueBlind = blind;
            }
            if (now >= cueDue - leadNs && pieBox.Changed(x, y)) pieChanges.push_back({now, blind});
            if (now >= answerDue - leadNs && answer.Changed(x, y)) {
                answerSeen = now;
                answerBlind = blind;
            }
            tick += pollNs;
            // A late wake-up does not make the probe grab twice in a row.
            if (tick < NowNs()) tick = NowNs() + pollNs;
        }
        if (probeLate) {
            // Nothing of this round counts.
        } else if (cueSeen && cueBlind) {
            ++f.untimedCues;
        } else if (cueSeen) {
            f.cueMs.push_back(Ms(*cueSeen - cueDue));
        } else {
            ++f.missed;
        }
        if (answerSeen && answerBlind) {
            ++f.untimedAnswers;
        } else if (answerSeen) {
            f.answerMs.push_back(Ms(*answerSeen - answerDue));
        } else {
            ++f.missed;
        }
        if (std::getenv("PELORIN_PROBE_DEBUG")) {
            for (std::size_t i = 1; i < pieChanges.size(); ++i) {
                if (pieChanges[i].at - pieChanges[i - 1].at > 40 * msNs) {
                    std::fprintf(stderr, "round %d: pie still from %.1f to %.1f ms after the cue\n",
                                 r + 1, Ms(pieChanges[i - 1].at - cueDue),
                                 Ms(pieChanges[i].at - cueDue));
                }
            }
        }
        const auto frameNs = static_cast<std::int64_t>(frameMs * 1e6);
        std::size_t seen = 0;
        for (std::int64_t due = cueDue + frameNs; due + frameNs < answerDue; due += frameNs) {
            while (seen < pieChanges.size() && pieChanges[seen].at < due) ++seen;
            if (seen == pieChanges.size()) {
                f.frameMs.push_back(Ms(answerDue - due));
                continue;
            }
            if (pieChanges[seen].blind) {
                ++f.untimedFrames;
                continue;
            }
            f.frameMs.push_back(Ms(pieChanges[seen].at - due));
        }
        SleepUntil(NowNs() + pauseNs);
    }
    return f;
}

std::string Spread(const std::vector<double>& ms) {
    return "median " + bench::Fixed(bench::Median(ms), 2) + " ms, p99 " +
           bench::Fixed(bench::Percentile(ms, 0.99), 2) + " ms, max " +
           bench::Fixed(bench::Max(ms), 2) + " ms";
}

// How many were timed, and how many the probe could not time.
std::string Counted(std::size_t timed, const std::string& what, int untimed) {
    return std::to_string(timed) + " " + what +
           (untimed > 0 ? ", " + std::to_string(untimed) + " untimed" : "");
}

// On time as the baseline is: a median within 1.5 times its own and half a
// millisecond, and the largest within 1.5 times its largest and a millisecond. The
// largest is judged against the baseline of the same run, not as a fixed figure: on a
// shared machine the bare window's own largest moves by several milliseconds.
bench::Result Versus(const std::string& figure, const std::vector<double>& ms,
                     const std::vector<double>& base, int untimed) {
    const double m = bench::Median(ms);
    const double b = bench::Median(base);
    const double ratio = b > 0 ? m / b : 0;
    return {figure,
            Spread(ms) + "; ratio " + bench::Fixed(ratio, 2) + " to median " + bench::Fixed(b, 2) +
                " ms, max " + bench::Fixed(bench::Max(base), 2) + " ms",
            "median <= 1.5 x bare + 0.5 ms, max <= 1.5 x bare max + 1 ms",
            // Nothing timed on either side is a figure not measured, never one met.
            !ms.empty() && !base.empty() && m <= 1.5 * b + 0.5 &&
                bench::Max(ms) <= 1.5 * bench::Max(base) + 1,
            Counted(ms.size(), "rounds", untimed)};
}

}  // namespace

int main(int argc, char** argv) {
    const bool present = argc > 1 && std::string(argv[1]) == "--present";
    if (present) {
        --argc;
        ++argv;
    }
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: %s [--present] ROUNDS NAME TITLE COMMAND BASE_NAME BASE_TITLE "
                     "BASE_COMMAND\n",
                     argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    Display* display = OpenProbeDisplay();
    if (!display) return 1;
    Stage programStage;
    Stage baseStage;
    const std::optional<Figures> program =
        Play(display, rounds, argv[3], argv[4], present, programStage);
    const std::optional<Figures> base = Play(display, rounds, argv[6], argv[7], present, baseStage);
    if (!program || !base) return 1;
    if (present) {
        // Like for like only if both put the stage at the same place and scale.
        if (!(programStage == baseStage)) {
            std::fprintf(stderr, "probe: the stages differ: %d,%d at %.3f against %d,%d at %.3f\n",
                         programStage.x, programStage.y, static_cast<double>(programStage.scale),
                         baseStage.x, baseStage.y, static_cast<double>(baseStage.scale));
            return 1;
        }
        const int screen = DefaultScreen(display);
        std::printf("presentation (%d × %d, scale %s)\n\n", DisplayWidth(display, screen),
                    DisplayHeight(display, screen),
                    bench::Fixed(static_cast<double>(programStage.scale), 2).c_str());
    }
    const std::string name = argv[2];
    const std::string baseName = argv[5];
    const double period = frameMs;
    std::vector<bench::Result> results{
        Versus(name + ": cue on screen", program->cueMs, base->cueMs, program->untimedCues),
        Versus(name + ": answer on screen", program->answerMs, base->answerMs,
               program->untimedAnswers),
        {name + ": pie frame on screen",
         "p99 " + bench::Fixed(bench::Percentile(program->frameMs, 0.99), 2) + " ms, max " +
             bench::Fixed(bench::Max(program->frameMs), 2) + " ms",
         "max <= 16.7 ms after its due time",
         !program->frameMs.empty() && bench::Max(program->frameMs) <= period,
         Counted(program->frameMs.size(), "frames", program->untimedFrames)},
        {baseName + ": cue on screen", Spread(base->cueMs), "-", false,
         Counted(base->cueMs.size(), "rounds", base->untimedCues), true},
        {baseName + ": answer on screen", Spread(base->answerMs), "-", false,
         Counted(base->answerMs.size(), "rounds", base->untimedAnswers), true},
        {baseName + ": pie frame on screen",
         "p99 " + bench::Fixed(bench::Percentile(base->frameMs, 0.99), 2) + " ms, max " +
             bench::Fixed(bench::Max(base->frameMs), 2) + " ms",
         "-", false, Counted(base->frameMs.size(), "frames", base->untimedFrames), true},
    };
    bench::PrintTable(results);
    if (program->missed + base->missed > 0) {
        std::fprintf(stderr, "probe: %d steps of %s and %d of %s never showed\n", program->missed,
                     name.c_str(), base->missed, baseName.c_str());
    }
    if (program->probeLate + base->probeLate > 0) {
        std::fprintf(stderr, "probe: woke too late to time %d cues of %s and %d of %s\n",
                     program->probeLate, name.c_str(), base->probeLate, baseName.c_str());
    }
    XCloseDisplay(display);
    return 0;
}
