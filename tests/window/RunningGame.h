#pragma once

#include <QPoint>
#include <QRect>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Desktop.h"
#include "Launcher.h"
#include "Shot.h"

// Rectangles in test failures as x,y widthxheight rather than as bytes; gtest looks its
// printers up in the namespace of the type, QRect's being the global one.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace window_test {

// The real program running on a test desktop, seen and driven only from outside:
// through its window's properties, screenshots, and the input and window-manager
// requests a person's actions turn into.
class RunningGame {
public:
    // Starts the program through `launcher` and waits until its window is placed and
    // drawn, and where a window manager runs, framed and active. Throws when that does
    // not happen.
    RunningGame(Desktop& desktop, Launcher& launcher, const std::string& logPath,
                const std::vector<std::string>& extraEnvironment = {});

    [[nodiscard]] ChildProcess& Process() { return *process_; }
    [[nodiscard]] WindowId Client() const { return client_; }
    // Everything the program wrote to its standard output and error so far.
    [[nodiscard]] std::string Log() const;

    // The client area on the root; nothing once the window is gone.
    [[nodiscard]] std::optional<QRect> ClientRect();
    // The frame's outer rectangle, from the client's place and the frame extents; the
    // client's own where no window manager frames it.
    [[nodiscard]] std::optional<QRect> FrameRect();
    // The window's rectangle as the program's platform reports it to the program, the
    // one it centres and measures its steps with: the window manager's frame, unless
    // the platform counts a frame of its own around the client, as Wine does whatever
    // the window manager draws.
    [[nodiscard]] std::optional<QRect> PlatformRect();
    [[nodiscard]] bool Active();
    // The WM_STATE the window manager keeps for the window.
    enum class WmState : long { Unknown = 0, Normal = 1, Iconic = 3 };
    [[nodiscard]] WmState State();

    [[nodiscard]] Shot Take();

    // A left click at a client point.
    void Click(QPoint at);
    void Press(QPoint at);
    void Release(QPoint at);
    // A key pressed or released, by its keysym name ("space", "Return", "Tab").
    void Key(const char* keysym, bool down);
    void Tap(const char* keysym);

    // Window-manager requests, as from a taskbar or a title bar; each waits until the
    // window manager has done it and says whether it did.
    bool Activate();
    // Activates the other window and stays there `dwell` before returning, as a person
    // would: Qt counts a focus that comes back within 100 ms as never gone.
    bool ActivateOther(std::chrono::milliseconds dwell = std::chrono::milliseconds(300));
    bool Iconify();
    bool Resize(QSize client);
    // Only asks: the window manager sends the program WM_DELETE_WINDOW.
    void Close();

    // A _NET_WM_PING round trip: the program has handled every event the server had
    // delivered to it before.
    bool Ping(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until all input sent so far has passed the window manager and the program
    // has handled it. A ping alone does not tell: the window manager holds the pointer
    // after each press on a window until it has looked at it (click to focus), and the
    // presses behind wait in the server while other requests, pings too, go by.
    bool CatchUp(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Takes shots until one satisfies `holds` or `timeout` passes; the last shot
    // either way, and whether it held.
    template <class Holds>
    std::pair<bool, Shot> WaitForShot(std::chrono::milliseconds timeout, Holds holds) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            Shot shot = Take();
            if (shot.Valid() && holds(shot)) return {true, std::move(shot)};
            if (std::chrono::steady_clock::now() >= deadline) return {false, std::move(shot)};
        }
    }

private:
    QPoint ToRoot(QPoint client);
    // Whether the window manager's frame window stands where FrameRect() says, whole
    // around the client; not while the window manager animates it.
    bool FrameWhole();

    Desktop& desktop_;
    Launcher& launcher_;
    std::string logPath_;
    std::unique_ptr<ChildProcess> process_;
    WindowId client_ = 0;
    long pingStamp_ = 0;
    QPoint lastPointer_;
    // Where the client stood before it was minimised.
    std::optional<QRect> restorePlace_;
};

}  // namespace window_test
