#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Desktop.h"
#include "XConnection.h"

namespace window_test {

// How the program under test is started on a desktop and how its window is told from
// the others there. The tests see only the window, so the same tests drive the Qt
// program and the Windows program under Wine.
class Launcher {
public:
    virtual ~Launcher() = default;

    // "native" or "wine", for messages.
    [[nodiscard]] virtual std::string Name() const = 0;
    // Starts the program on `desktop`, its output appended to `logPath`; `environment`
    // ("NAME=value") adds to what the program is started with.
    virtual std::unique_ptr<ChildProcess> Start(const Desktop& desktop, const std::string& logPath,
                                                const std::vector<std::string>& environment) = 0;
    // The program's window among the desktop's client windows; 0 while there is none.
    [[nodiscard]] virtual WindowId FindWindow(XConnection& x, const ChildProcess& process) = 0;
    // The program has ended or been stopped: whatever it left behind goes too.
    virtual void Stopped() {}
    // How much wider than its client area the program's platform reports its window
    // when no window manager frames it.
    [[nodiscard]] virtual int UnmanagedFrameWidth() const { return 0; }
    // The frame the program's platform counts around the client area at `dpi` (left,
    // right, top, bottom, in pixels) even where a window manager draws its own: the one
    // the program fits to the work area and reports its outer size with. Nothing where
    // the window manager's frame is the one that counts.
    [[nodiscard]] virtual std::vector<long> PlatformFrame(int /*dpi*/) const { return {}; }
};

// The Qt program, found by the process id it puts on its window.
class NativeLauncher : public Launcher {
public:
    explicit NativeLauncher(std::string program) : program_(std::move(program)) {}

    [[nodiscard]] std::string Name() const override { return "native"; }
    std::unique_ptr<ChildProcess> Start(const Desktop& desktop, const std::string& logPath,
                                        const std::vector<std::string>& environment) override;
    [[nodiscard]] WindowId FindWindow(XConnection& x, const ChildProcess& process) override;

private:
    std::string program_;
};

// The Windows program under Wine, in a prefix of its own under `work`. The process Wine
// runs it in is not the one started here, so its window is found by its caption.
class WineLauncher : public Launcher {
public:
    WineLauncher(std::string exe, const std::string& work);

    [[nodiscard]] std::string Name() const override { return "wine"; }
    // Makes the prefix once: Wine's own set-up, then the fonts the scene asks for.
    // Throws when Wine cannot make it.
    void PreparePrefix();
    // The scale the prefix's desktop asks programs for, as Wine's configuration sets
    // it: LogPixels in the user's desktop settings; 0 for 96 dpi. Throws when Wine
    // cannot write it.
    void UseDpi(int dpi);
    std::unique_ptr<ChildProcess> Start(const Desktop& desktop, const std::string& logPath,
                                        const std::vector<std::string>& environment) override;
    [[nodiscard]] WindowId FindWindow(XConnection& x, const ChildProcess& process) override;
    // Ends every Wine process of the prefix, the server included.
    void Stopped() override;
    // With no window manager to draw it, Wine draws no frame, yet it counts the sizing
    // border, 4 pixels a side at 96 DPI, in the window's rectangle.
    [[nodiscard]] int UnmanagedFrameWidth() const override { return 8; }
    // Wine's own frame stands in the window's rectangle whatever the window manager draws.
    [[nodiscard]] std::vector<long> PlatformFrame(int dpi) const override;

private:
    [[nodiscard]] std::vector<std::string> WineEnvironment() const;
    [[nodiscard]] bool Ready() const;
    // Runs a Wine tool to its end, without a display; whether it ended with 0.
    bool RunTool(const std::vector<std::string>& argv, std::chrono::seconds timeout);

    std::string exe_;
    std::string work_;
    std::string prefix_;
};

// The launcher this run of the tests uses, as the command line chose it (see main).
Launcher& TheLauncher();
void UseLauncher(std::unique_ptr<Launcher> launcher);

}  // namespace window_test
