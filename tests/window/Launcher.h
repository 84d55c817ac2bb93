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
    // The frame the program's platform counts around the client area on a desktop set
    // up as `setup` (left, right, top, bottom, in pixels) even where a window manager
    // draws its own: the one the program fits to the work area and reports its outer
    // size with. Nothing where the window manager's frame is the one that counts.
    [[nodiscard]] virtual std::vector<long> PlatformFrame(const DesktopSetup& /*setup*/) const {
        return {};
    }
    // Whether the window manager learns of it when a click it lets through activates
    // the program's window. Qt asks it for the focus; Wine activates the window among
    // its own, as Windows does, and leaves the window manager's focus where it was.
    [[nodiscard]] virtual bool ClickActivationReachesWindowManager() const { return true; }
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

// Which faces a Wine prefix offers besides Wine's own and those the program carries.
enum class WineFaces {
    // None: a machine without the faces the scene names or any other CJK face, where
    // only the program's own can draw its texts.
    OwnOnly,
    // The build machine's, the kai face and Arial's metric twin the scene asks for
    // among them.
    System,
};

// The Windows program under Wine, in a prefix of its own under `work`. The process Wine
// runs it in is not the one started here, so its window is found by its caption.
class WineLauncher : public Launcher {
public:
    WineLauncher(std::string exe, const std::string& work, WineFaces faces);

    [[nodiscard]] std::string Name() const override { return "wine"; }
    // Makes the prefix, unless the one there was made by this same Wine the same way
    // with the same fonts: Wine's own set-up, then the fonts. Throws when Wine cannot
    // make it.
    void PreparePrefix();
    // What the prefix's desktop asks programs for, as Wine's configuration sets it in
    // the user's desktop settings: the scale (LogPixels; 0 for 96 dpi) and the sizing
    // border of a window's frame (BorderWidth, as wide as the window manager's border
    // on that desktop; Wine's 1 pixel for 0). Throws when Wine cannot write them.
    void UseDesktopSettings(const DesktopSetup& setup);
    std::unique_ptr<ChildProcess> Start(const Desktop& desktop, const std::string& logPath,
                                        const std::vector<std::string>& environment) override;
    // Another Windows program, `argv` (its path first), in the same prefix on the same
    // desktop as the game: a tool that reaches the game's window through the system.
    std::unique_ptr<ChildProcess> StartBeside(const Desktop& desktop,
                                              const std::vector<std::string>& argv,
                                              const std::string& logPath);
    [[nodiscard]] WindowId FindWindow(XConnection& x, const ChildProcess& process) override;
    // Ends every Wine process of the prefix, the server included.
    void Stopped() override;
    // With no window manager to draw it, Wine draws no frame, yet it counts the sizing
    // border, 4 pixels a side at 96 DPI, in the window's rectangle.
    [[nodiscard]] int UnmanagedFrameWidth() const override { return 8; }
    // Wine's own frame stands in the window's rectangle whatever the window manager draws.
    [[nodiscard]] std::vector<long> PlatformFrame(const DesktopSetup& setup) const override;
    [[nodiscard]] bool ClickActivationReachesWindowManager() const override { return false; }

private:
    [[nodiscard]] std::vector<std::string> WineEnvironment() const;
    // What a prefix made now would be made of, written down: the Wine that makes it,
    // how, and from which fonts. A prefix is only used by a run that would make it the
    // same.
    [[nodiscard]] std::string Recipe();
    [[nodiscard]] bool Ready(const std::string& recipe) const;
    // The fontconfig configuration that lists no face, for a prefix of its own faces only.
    [[nodiscard]] std::string FontConfigFile() const;
    // Runs a Wine tool to its end, without a display; whether it ended with 0.
    bool RunTool(const std::vector<std::string>& argv, std::chrono::seconds timeout);

    std::string exe_;
    std::string work_;
    WineFaces faces_;
    std::string prefix_;
};

// The launcher this run of the tests uses, as the command line chose it (see main).
Launcher& TheLauncher();
void UseLauncher(std::unique_ptr<Launcher> launcher);

}  // namespace window_test
