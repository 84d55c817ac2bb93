#include "RunningGame.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Waiting.h"

// After every Qt header: see XConnection.h.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_test {

RunningGame::RunningGame(Desktop& desktop, Launcher& launcher, const std::string& logPath,
                         const std::vector<std::string>& extraEnvironment)
    : desktop_(desktop), launcher_(launcher), logPath_(logPath) {
    process_ = launcher.Start(desktop, logPath, extraEnvironment);
    XConnection& x = desktop_.X();
    // A first start under Wine sets up the prefix's registry first: give it time.
    const bool managed = WaitUntil(std::chrono::seconds(60), [&] {
        if (!process_->Running()) return true;
        client_ = launcher.FindWindow(x, *process_);
        return client_ != 0;
    });
    if (!managed || client_ == 0) {
        throw std::runtime_error("the program's window did not appear; its output:\n" + Log());
    }
    // Framed, shown, focused, and placed for good: the program may move its window
    // once more when it learns the size of its frame.
    std::optional<QRect> last;
    auto since = std::chrono::steady_clock::now();
    const bool settled = WaitUntil(std::chrono::seconds(30), [&] {
        const auto now = std::chrono::steady_clock::now();
        const auto rect = ClientRect();
        if (rect != last) {
            last = rect;
            since = now;
        }
        // Without a window manager, Wine keeps the activation to itself: the server's
        // focus does not follow it.
        const bool shown = desktop_.Managed() ? State() == WmState::Normal && Active() &&
                                                    !desktop_.FrameExtents(client_).empty()
                                              : desktop_.X().Viewable(client_);
        return rect && shown && now - since > std::chrono::milliseconds(300);
    });
    if (!settled) {
        throw std::runtime_error(std::string("the program's window did not settle; it is ") +
                                 (Active() ? "active" : "not active"));
    }
    if (!Ping()) {
        process_->DumpStacks(logPath_ + ".stacks");
        throw std::runtime_error("the program does not answer pings; its stacks are in " +
                                 logPath_ + ".stacks");
    }
}

std::string RunningGame::Log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<QRect> RunningGame::ClientRect() { return desktop_.X().RootRect(client_); }

std::optional<QRect> RunningGame::FrameRect() {
    const auto client = ClientRect();
    if (!desktop_.Managed()) return client;
    const auto e = desktop_.FrameExtents(client_);
    if (!client || e.size() != 4) return std::nullopt;
    return client->adjusted(static_cast<int>(-e[0]), static_cast<int>(-e[2]),
                            static_cast<int>(e[1]), static_cast<int>(e[3]));
}

std::optional<QRect> RunningGame::PlatformRect() {
    const auto e = launcher_.PlatformFrame(desktop_.Setup());
    if (e.size() != 4) return FrameRect();
    const auto client = ClientRect();
    if (!client) return std::nullopt;
    return client->adjusted(static_cast<int>(-e[0]), static_cast<int>(-e[2]),
                            static_cast<int>(e[1]), static_cast<int>(e[3]));
}

bool RunningGame::FrameWhole() {
    const WindowId frame = desktop_.X().TopLevel(client_);
    const auto expected = FrameRect();
    return frame != 0 && frame != client_ && expected && desktop_.X().RootRect(frame) == expected;
}

bool RunningGame::Active() { return desktop_.ActiveWindow() == client_; }

RunningGame::WmState RunningGame::State() {
    const auto state = desktop_.X().Longs(client_, "WM_STATE");
    return state.empty() ? WmState::Unknown : static_cast<WmState>(state[0]);
}

Shot RunningGame::Take() {
    XConnection& x = desktop_.X();
    // A shot is only good if the window stood still while it was taken.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto before = ClientRect();
        const auto frame = FrameRect();
        if (!before || !frame) return {};
        const auto taken = std::chrono::steady_clock::now();
        QImage image = x.Grab(*frame);
        // The grab is cut to the screen.
        const QPoint origin(std::max(frame->x(), 0), std::max(frame->y(), 0));
        const auto after = ClientRect();
        if (before == after) return Shot(std::move(image), origin, *before, taken);
    }
    return {};
}

QPoint RunningGame::ToRoot(QPoint client) {
    const auto rect = ClientRect();
    return rect ? rect->topLeft() + client : client;
}

void RunningGame::Press(QPoint at) {
    XConnection& x = desktop_.X();
    lastPointer_ = ToRoot(at);
    x.MovePointer(lastPointer_);
    x.Button(true);
    x.Flush();
}

void RunningGame::Release(QPoint at) {
    XConnection& x = desktop_.X();
    lastPointer_ = ToRoot(at);
    x.MovePointer(lastPointer_);
    x.Button(false);
    x.Flush();
}

void RunningGame::Key(const char* keysym, bool down) {
    XConnection& x = desktop_.X();
    x.Key(keysym, down);
    x.Flush();
}

void RunningGame::Tap(const char* keysym) {
    Key(keysym, true);
    Key(keysym, false);
}

void RunningGame::Click(QPoint at) {
    XConnection& x = desktop_.X();
    lastPointer_ = ToRoot(at);
    x.MovePointer(lastPointer_);
    x.Button(true);
    x.Button(false);
    x.Flush();
}

bool RunningGame::Activate() {
    if (!desktop_.Activate(client_)) return false;
    if (!WaitUntil(std::chrono::seconds(5), [this] { return State() == WmState::Normal; }))
        return false;
    // Back from minimised, the window manager animates the frame back into place: it
    // moves the frame, cut down to its title bar, step by step from below the screen to
    // the window's place and gives it its full size only at the last step. A restore
    // that comes before the first step of the minimising animation finds the frame still
    // at its place, only cut down: the client reads as in place, but the animation has
    // steps left that move it away and back. Only a whole frame has come back.
    const auto place = restorePlace_;
    restorePlace_.reset();
    return !place || WaitUntil(std::chrono::seconds(5),
                               [&] { return ClientRect() == place && FrameWhole(); });
}

bool RunningGame::ActivateOther(std::chrono::milliseconds dwell) {
    if (!desktop_.Activate(desktop_.Other())) return false;
    std::this_thread::sleep_for(dwell);
    return true;
}

bool RunningGame::Iconify() {
    XConnection& x = desktop_.X();
    if (!restorePlace_) restorePlace_ = ClientRect();
    XIconifyWindow(x.Get(), client_, DefaultScreen(x.Get()));
    x.Flush();
    return WaitUntil(std::chrono::seconds(5), [this] { return State() == WmState::Iconic; });
}

bool RunningGame::Resize(QSize client) {
    // Gravity from the window, width and height given, asked by a pager.
    const long flags = (1L << 10) | (1L << 11) | (2L << 12);
    desktop_.X().SendToRoot(client_, "_NET_MOVERESIZE_WINDOW",
                            {flags, 0, 0, client.width(), client.height()});
    return WaitUntil(std::chrono::seconds(5), [&] {
        const auto rect = ClientRect();
        return rect && rect->size() == client;
    });
}

void RunningGame::Close() {
    desktop_.X().SendToRoot(client_, "_NET_CLOSE_WINDOW", {CurrentTime, 2, 0, 0, 0});
}

bool RunningGame::CatchUp(std::chrono::milliseconds timeout) {
    // The pointer only gets somewhere once every event before has gone through: move it
    // to a spot of the board it is not on and wait until it stands there.
    XConnection& x = desktop_.X();
    QPoint marker = ToRoot({3, 3});
    if (marker == lastPointer_) marker += QPoint(1, 1);
    lastPointer_ = marker;
    x.MovePointer(marker);
    x.Flush();
    if (!WaitUntil(timeout, [&] { return x.PointerPosition() == marker; })) return false;
    return Ping(timeout);
}

bool RunningGame::Ping(std::chrono::milliseconds timeout) {
    XConnection& x = desktop_.X();
    const long ping = static_cast<long>(x.Intern("_NET_WM_PING"));
    const long stamp = ++pingStamp_;
    x.SendTo(client_, "WM_PROTOCOLS", {ping, stamp, static_cast<long>(client_), 0, 0});
    return x.WaitClientMessage({ping, stamp, static_cast<long>(client_)}, timeout);
}

}  // namespace window_test
