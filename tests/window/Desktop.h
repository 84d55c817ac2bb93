#pragma once

#include <QRect>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XConnection.h"

namespace window_test {

// What a test's desktop looks like: the screen's size, the panels that keep the work
// area from the screen's edges, the frame the window manager draws and the scale the
// desktop's settings ask programs for.
struct DesktopSetup {
    QSize Screen{1440, 1080};
    // Panels' thickness in pixels along each edge; 0 for none.
    int TopPanel = 36;
    int LeftPanel = 64;
    int BottomPanel = 0;
    // With a width above 0 the window manager draws its packaged theme with borders
    // that many pixels wide on each side, so that a window's outer size stands clearly
    // apart from its client size.
    int FrameBorder = 0;
    // The Xft.dpi a desktop session would publish; 0 publishes none (96 dpi).
    int Dpi = 0;
    // A kiosk's session: the X server alone, with no window manager, panel or other
    // window.
    bool Kiosk = false;

    // The work area these panels leave.
    [[nodiscard]] QRect WorkArea() const {
        if (Kiosk) return {{0, 0}, Screen};
        return {LeftPanel, TopPanel, Screen.width() - LeftPanel,
                Screen.height() - TopPanel - BottomPanel};
    }
};

// A desktop of its own for a test: a virtual X server, the openbox window manager,
// panels (by default one along the top and one down the left, so the work area is not
// the screen), and one more ordinary window to switch to. A kiosk's desktop is the
// server alone: no window manager, no panel, nothing else. All of it goes when this
// object goes.
class Desktop {
public:
    // Takes the first display number of `displays` that is free; logs go to `logDir`.
    Desktop(const std::vector<int>& displays, const std::string& logDir,
            const DesktopSetup& setup = {});
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] const DesktopSetup& Setup() const { return setup_; }
    [[nodiscard]] XConnection& X() { return *x_; }
    // The environment a program on this desktop is started with.
    [[nodiscard]] std::vector<std::string> Environment(
        const std::vector<std::string>& extra = {}) const;

    [[nodiscard]] bool Managed() const { return windowManager_ != nullptr; }

    // The work area as the window manager publishes it.
    [[nodiscard]] QRect WorkArea();
    // The window the window manager calls active; without one, the keyboard's focus.
    [[nodiscard]] WindowId ActiveWindow();
    // The other window, to take the focus away from a program; 0 on a kiosk.
    [[nodiscard]] WindowId Other() const { return other_; }
    // Asks the window manager to activate `w`, as a taskbar would, and waits until it
    // is; false if it does not happen within `timeout`.
    bool Activate(WindowId w, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Where frame and client differ: left, right, top, bottom; nothing where no window
    // manager frames the client.
    [[nodiscard]] std::vector<long> FrameExtents(WindowId client);

private:
    WindowId CreatePanel(QRect at, const std::vector<long>& strutPartial);
    // Publishes Xft.dpi as a session's settings daemon does, with xrdb.
    void PublishDpi(int dpi, const std::string& logDir);
    WindowId CreateOtherWindow(QRect at);
    bool StartServer(int display, const std::string& logDir);
    void StartSessionBus(const std::string& logDir);

    DesktopSetup setup_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::unique_ptr<ChildProcess> sessionBus_;
    std::unique_ptr<XConnection> x_;
    std::string name_;
    std::string busAddress_;
    WindowId other_ = 0;
};

}  // namespace window_test
