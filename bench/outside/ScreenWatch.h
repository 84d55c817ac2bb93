#pragma once

// What the probes that watch the X server's screen from outside a program share: the
// benchmarks' clock, boxes of the screen grabbed in shared memory, a program's window found by its
// title, and the program started and stopped as a shell command.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "ProbeLayout.h"

namespace bench::watch {

using bench::Ms;
using bench::msNs;
using bench::NowNs;
using bench::SleepUntil;

// The display, with errors about windows that went while the probe looked at them
// ignored; nullptr, said on stderr, without XTEST and MIT-SHM.
[[nodiscard]] Display* OpenProbeDisplay();

// One box of the screen, grabbed through shared memory.
class Grab {
public:
    Grab(Display* display, const probe::Box& box);
    ~Grab();
    Grab(const Grab&) = delete;
    Grab& operator=(const Grab&) = delete;

    // Grabs the box at the window's origin (root coordinates); true when it differs
    // from the last grab kept.
    bool Changed(int originX, int originY);

private:
    Display* display_;
    probe::Box box_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    std::size_t size_ = 0;
    std::vector<char> kept_;
};

// A shown window whose title holds `title`, at least the game's client size, searched
// under the window manager's frames too.
[[nodiscard]] std::optional<Window> FindWindow(Display* display, const std::string& title);

// Where the game's client area of `window` lies on the root window.
struct Origin {
    int x = 0;
    int y = 0;
};
[[nodiscard]] Origin ClientOrigin(Display* display, Window window);

// A shell command run in a process group of its own, stopped with the object.
class Target {
public:
    explicit Target(const std::string& command);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

private:
    pid_t pid_ = -1;
};

}  // namespace bench::watch
