// The screen probe's baseline: the least an Xlib program does to show a round at the
// game's deadlines. Start (a click on the game's Start button) plans the cue 1000 ms
// later; at the cue a bar fills the cue rows and the pie's box starts filling at 60
// frames a second; the answer, the game's delay for that press later, fills the
// picture rows. Each step draws only what it changes. F11 asks the window manager for
// the whole screen, and the marks go where the program's presentation puts its stage
// on it, at its scale, a grey surround beside it.
//
//   bench_bare_x_window

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>

#include "Clock.h"
#include "ProbeLayout.h"
#include "Rounds.h"
#include "StagePlace.h"

namespace {

using namespace bench::probe;

using bench::msNs;
using bench::NowNs;

struct Round {
    bool started = false;
    std::int64_t cueAt = 0;
    std::int64_t answerAt = 0;
    std::int64_t nextFrameAt = 0;
    int frame = 0;
    bool cueShown = false;
    bool answerShown = false;
};

class Bare {
public:
    explicit Bare(Display* display) : display_(display) {
        const int screen = DefaultScreen(display);
        window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, clientWidth,
                                      clientHeight, 0, BlackPixel(display, screen),
                                      WhitePixel(display, screen));
        XStoreName(display, window_, "Sovrati bare X window");
        XSelectInput(display, window_,
                     ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                         StructureNotifyMask);
        gc_ = XCreateGC(display, window_, 0, nullptr);
        white_ = WhitePixel(display, screen);
        black_ = BlackPixel(display, screen);
        XColor grey{};
        grey.red = grey.green = grey.blue =
            static_cast<unsigned short>((SurroundRgb() & 0xFFU) * 0x101U);
        grey_ = XAllocColor(display, DefaultColormap(display, screen), &grey) ? grey.pixel : black_;
        XMapWindow(display, window_);
        XFlush(display);
    }

    int Run() {
        const int fd = ConnectionNumber(display_);
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent e;
                XNextEvent(display_, &e);
                Handle(e);
            }
            RunDue();
            pollfd p{fd, POLLIN, 0};
            const std::optional<std::int64_t> next = NextDeadline();
            timespec wait{};
            if (next) {
                const std::int64_t left = std::max<std::int64_t>(*next - NowNs(), 0);
                wait = {static_cast<time_t>(left / 1'000'000'000),
                        static_cast<long>(left % 1'000'000'000)};
            }
            ppoll(&p, 1, next ? &wait : nullptr, nullptr);
        }
    }

private:
    // A box of the design where the stage is.
    [[nodiscard]] Box At(const Box& b) const { return OnStage(b, scale_, left_, top_); }

    void FillDevice(const Box& b, unsigned long colour) {
        XSetForeground(display_, gc_, colour);
        XFillRectangle(display_, window_, gc_, b.x, b.y, static_cast<unsigned>(b.width),
                       static_cast<unsigned>(b.height));
    }
    void Fill(const Box& b, unsigned long colour) { FillDevice(At(b), colour); }

    void DrawStart() {
        const Box b = At(start);
        XSetForeground(display_, gc_, black_);
        XDrawRectangle(display_, window_, gc_, b.x, b.y, static_cast<unsigned>(b.width),
                       static_cast<unsigned>(b.height));
    }

    void DrawAll() {
        FillDevice({0, 0, width_, height_}, grey_);
        Fill({0, 0, clientWidth, clientHeight}, white_);
        DrawStart();
        if (round_.cueShown) DrawCue();
        if (round_.answerShown) DrawAnswer();
        for (int f = 1; f <= std::min(round_.frame, pie.height); ++f) DrawPie(f);
    }

    void DrawCue() { Fill({100, cueRows.y - 20, 150, cueRows.height + 40}, black_); }
    void DrawAnswer() { Fill({100, answerRows.y - 100, 250, answerRows.height + 200}, black_); }
    // Every frame changes one row of the pie's box: it fills from the top, then
    // empties the same way, however long the countdown.
    void DrawPie(int frame) {
        if (frame <= 0) return;
        const int row = (frame - 1) % pie.height;
        Fill({pie.x, pie.y + row, pie.width, 1},
             (frame - 1) / pie.height % 2 == 0 ? black_ : white_);
    }

    // What a program's full-screen toggle does: asks the window manager, which
    // resizes the window (and the next expose draws it at its new place).
    void ToggleFullScreen() {
        XEvent m{};
        m.xclient.type = ClientMessage;
        m.xclient.window = window_;
        m.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
        m.xclient.format = 32;
        m.xclient.data.l[0] = 2;  // toggle
        m.xclient.data.l[1] =
            static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
        m.xclient.data.l[3] = 1;  // from an application
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &m);
        XFlush(display_);
    }

    void Handle(XEvent& e) {
        if (e.type == Expose && e.xexpose.count == 0) {
            DrawAll();
            XFlush(display_);
        } else if (e.type == ConfigureNotify) {
            width_ = e.xconfigure.width;
            height_ = e.xconfigure.height;
            const StageOnScreen p = PlaceStageOn(width_, height_);
            scale_ = p.scale;
            left_ = p.left;
            top_ = p.top;
        } else if (e.type == KeyPress) {
            if (XLookupKeysym(&e.xkey, 0) == XK_F11) ToggleFullScreen();
        } else if (e.type == ButtonRelease) {
            const int x = e.xbutton.x;
            const int y = e.xbutton.y;
            const Box b = At(start);
            if (x < b.x || x >= b.x + b.width || y < b.y || y >= b.y + b.height) return;
            press_ = rounds::NextPress(press_);
            const std::int64_t now = NowNs();
            Round r;
            r.started = true;
            r.cueAt = now + cueDelayMs * msNs;
            r.answerAt = r.cueAt + std::int64_t{rounds::RevealDelay(press_)} * msNs;
            if (round_.started) {
                // What the last round showed goes, as the game hides its labels.
                Fill({0, 0, clientWidth, clientHeight}, white_);
                DrawStart();
                XFlush(display_);
            }
            round_ = r;
        }
    }

    [[nodiscard]] std::optional<std::int64_t> NextDeadline() const {
        if (!round_.started || round_.answerShown) return std::nullopt;
        if (!round_.cueShown) return round_.cueAt;
        return std::min(round_.answerAt, round_.nextFrameAt);
    }

    void RunDue() {
        if (!round_.started) return;
        Round& r = round_;
        const std::int64_t now = NowNs();
        if (!r.cueShown && now >= r.cueAt) {
            r.cueShown = true;
            DrawCue();
            r.nextFrameAt = r.cueAt + static_cast<std::int64_t>(frameMs * 1e6);
            XFlush(display_);
        }
        if (r.cueShown && !r.answerShown && now >= r.nextFrameAt) {
            const auto frameNs = static_cast<std::int64_t>(frameMs * 1e6);
            while (r.nextFrameAt <= now) r.nextFrameAt += frameNs;
            r.frame = static_cast<int>((now - r.cueAt) / frameNs);
            DrawPie(r.frame);
            XFlush(display_);
        }
        if (r.cueShown && !r.answerShown && now >= r.answerAt) {
            r.answerShown = true;
            DrawAnswer();
            XFlush(display_);
        }
    }

    Display* display_;
    Window window_;
    GC gc_;
    unsigned long white_ = 0;
    unsigned long black_ = 0;
    unsigned long grey_ = 0;
    // The window's size, and where the stage lies in it.
    int width_ = clientWidth;
    int height_ = clientHeight;
    float scale_ = 1;
    int left_ = 0;
    int top_ = 0;
    std::int32_t press_ = 0;
    Round round_;
};

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    Bare bare(display);
    return bare.Run();
}
