// Start-up as a teacher sees it: from launching a program to the first screen grab
// that shows its window's client area as it settles, watched on the X server's screen
// from outside. Launches a program and a baseline (the same start scene drawn in plain
// Qt) in turns and prints both with their ratio.
//
//   pelorin_startup_probe LAUNCHES NAME TITLE COMMAND BASE_NAME BASE_TITLE BASE_COMMAND
//   [--no-target]
//
// --no-target: the baseline is not the one the target is set against (a bare window
// that shows nothing, rather than the same scene), so the ratio is printed without a
// verdict.
//
// Each COMMAND is a shell command that opens a window whose title contains TITLE, at
// least the game's client size; it is stopped once the window has settled. From the
// moment the window is shown, its client area is grabbed every 2 ms (each grab is the
// X server copying 3 MB, and the program starting up needs the server too); it has
// settled when a second goes by without a change, and it showed the settled picture
// first at the last change before that.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ProbeLayout.h"
#include "ResultTable.h"
#include "ScreenWatch.h"
#include "Stats.h"

namespace {

using namespace bench::probe;
using namespace bench::watch;

constexpr std::int64_t pollNs = 2 * msNs;
constexpr std::int64_t settledNs = 1000 * msNs;
// A window that has not shown by then, or not settled, counts as a failed launch.
constexpr std::int64_t shownWithinNs = 10'000 * msNs;
constexpr std::int64_t settledWithinNs = 10'000 * msNs;

// Milliseconds from launch to the settled client area on screen; nothing when the
// window never showed or never settled.
std::optional<double> LaunchOnce(Display* display, const std::string& title,
                                 const std::string& command) {
    // The last launch's window may still be on its way out.
    for (int i = 0; i < 200 && FindWindow(display, title); ++i) {
        SleepUntil(NowNs() + 10 * msNs);
    }
    const std::int64_t launched = NowNs();
    const Target target(command);
    std::optional<Window> window;
    while (!window && NowNs() - launched < shownWithinNs) {
        window = FindWindow(display, title);
        if (!window) SleepUntil(NowNs() + pollNs);
    }
    if (!window) return std::nullopt;
    if (std::getenv("PELORIN_PROBE_DEBUG")) {
        std::fprintf(stderr, "probe: %s shown %.1f ms after launch\n", title.c_str(),
                     Ms(NowNs() - launched));
    }
    Grab client(display, {0, 0, clientWidth, clientHeight});
    std::int64_t lastChange = NowNs();
    for (std::int64_t tick = lastChange; NowNs() - lastChange < settledNs;) {
        if (NowNs() - launched > settledWithinNs) return std::nullopt;
        // Where the window manager has put it by now: it may move it once framed.
        const auto [x, y] = ClientOrigin(display, *window);
        const std::int64_t now = NowNs();
        if (client.Changed(x, y)) {
            lastChange = now;
            if (std::getenv("PELORIN_PROBE_DEBUG")) {
                std::fprintf(stderr, "probe: %s changed %.1f ms after launch, at %d,%d\n",
                             title.c_str(), Ms(now - launched), x, y);
            }
        }
        tick += pollNs;
        if (tick < NowNs()) tick = NowNs() + pollNs;
        SleepUntil(tick);
    }
    return Ms(lastChange - launched);
}

}  // namespace

int main(int argc, char** argv) {
    // Against the same scene drawn in plain Qt.
    const bench::RatioLimit limit{argc == 8 ? 1.05 : 0};
    if (argc != 8 && !(argc == 9 && std::string(argv[8]) == "--no-target")) {
        std::fprintf(stderr,
                     "usage: %s LAUNCHES NAME TITLE COMMAND BASE_NAME BASE_TITLE BASE_COMMAND "
                     "[--no-target]\n",
                     argv[0]);
        return 2;
    }
    const int launches = std::atoi(argv[1]);
    Display* display = OpenProbeDisplay();
    if (!display) return 1;
    std::vector<double> program;
    std::vector<double> base;
    int failed = 0;
    // In turns, so that whatever else the machine does falls on both alike.
    for (int i = 0; i < launches; ++i) {
        for (const bool isProgram : {true, false}) {
            const std::optional<double> ms =
                LaunchOnce(display, argv[isProgram ? 3 : 6], argv[isProgram ? 4 : 7]);
            if (ms) {
                (isProgram ? program : base).push_back(*ms);
            } else {
                ++failed;
            }
        }
    }
    XCloseDisplay(display);
    if (program.empty() || base.empty()) {
        std::fprintf(stderr, "probe: no window settled from one of the programs\n");
        return 1;
    }
    const std::string name = argv[2];
    const std::string baseName = argv[5];
    const double ratio = bench::Median(program) / bench::Median(base);
    auto spread = [](const std::vector<double>& ms) {
        return "median " + bench::Fixed(bench::Median(ms), 1) + " ms (" +
               bench::Fixed(bench::Percentile(ms, 0.0), 1) + " to " +
               bench::Fixed(bench::Max(ms), 1) + ")";
    };
    bench::PrintTable(
        {{name + ": start-up on screen",
          spread(program) + " vs " + baseName + " " + spread(base) + ": ratio " +
              bench::Fixed(ratio, 2),
          limit.Text(), limit.Met(ratio),
          std::to_string(program.size()) + " + " + std::to_string(base.size()) + " launches",
          limit.IsContext()}});
    if (failed > 0) std::fprintf(stderr, "probe: %d launches never settled\n", failed);
    return 0;
}
