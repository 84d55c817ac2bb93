#include "Desktop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "Waiting.h"

// After every Qt header: see XConnection.h.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_test {

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The packaged configuration under `configHome`, naming a copy of the packaged theme
// under `dataHome` whose frame borders are `border` pixels wide.
void WriteWideFrameTheme(const std::string& configHome, const std::string& dataHome, int border) {
    std::string rc = ReadFile("/etc/xdg/openbox/rc.xml");
    const size_t theme = rc.find("<theme>");
    const size_t open = rc.find("<name>", theme);
    const size_t close = rc.find("</name>", open);
    if (theme == std::string::npos || open == std::string::npos || close == std::string::npos) {
        throw std::runtime_error("the packaged openbox configuration names no theme");
    }
    const size_t nameAt = open + std::string("<name>").size();
    const std::string packaged = rc.substr(nameAt, close - nameAt);
    const std::string wide = "PelorinWideFrame";
    rc.replace(nameAt, close - nameAt, wide);
    // A theme is an X resource file: a later line overrides an earlier one.
    const std::string themerc = ReadFile("/usr/share/themes/" + packaged + "/openbox-3/themerc") +
                                "\nborder.width: " + std::to_string(border) + "\n";
    WriteFile(configHome + "/openbox/rc.xml", rc);
    WriteFile(dataHome + "/themes/" + wide + "/openbox-3/themerc", themerc);
}

// The first line a child writes to the pipe `fd` to say it is ready, without its end;
// nothing when the pipe closes before a whole line. Closes `fd`.
std::optional<std::string> ReadReadyLine(int fd) {
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.find('\n') != std::string::npos) break;
    }
    close(fd);
    const size_t end = text.find('\n');
    if (end == std::string::npos) return std::nullopt;
    return text.substr(0, end);
}

}  // namespace

bool Desktop::StartServer(int display, const std::string& logDir) {
    // The server writes its display number to this pipe once it accepts clients, and
    // closes it unwritten when it cannot take the display.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string name = ":" + std::to_string(display);
    auto server = std::make_unique<ChildProcess>(
        std::vector<std::string>{PELORIN_XVFB, name, "-screen", "0",
                                 std::to_string(setup_.Screen.width()) + "x" +
                                     std::to_string(setup_.Screen.height()) + "x24",
                                 "-dpi", "96", "-nolisten", "tcp", "-noreset", "-displayfd",
                                 std::to_string(ready[1])},
        CleanEnvironment({}), logDir + "/xvfb.log", ready[1]);
    close(ready[1]);
    if (!ReadReadyLine(ready[0])) return false;
    server_ = std::move(server);
    name_ = name;
    return true;
}

// Without a session bus, the program's libdbus forks to launch one when Qt's
// accessibility bridge asks for it. Under the address sanitizer that child may hang for
// good in an allocator lock some other thread held at the fork, and the program with
// it: a session of our own, as every desktop session has, keeps the tests off that path.
void Desktop::StartSessionBus(const std::string& logDir) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    sessionBus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{PELORIN_DBUS_DAEMON, "--session", "--nofork", "--nopidfile",
                                 "--print-address=" + std::to_string(ready[1])},
        CleanEnvironment({}), logDir + "/dbus.log", ready[1]);
    close(ready[1]);
    const auto address = ReadReadyLine(ready[0]);
    if (!address) throw std::runtime_error("the session bus did not start");
    busAddress_ = *address;
}

Desktop::Desktop(const std::vector<int>& displays, const std::string& logDir,
                 const DesktopSetup& setup)
    : setup_(setup) {
    const int screenWidth = setup.Screen.width();
    const int screenHeight = setup.Screen.height();
    const int topPanel = setup.TopPanel;
    const int leftPanel = setup.LeftPanel;
    const int bottomPanel = setup.BottomPanel;
    for (int display : displays) {
        if (StartServer(display, logDir)) break;
    }
    if (!server_) throw std::runtime_error("no free display for the test's X server");
    StartSessionBus(logDir);
    x_ = std::make_unique<XConnection>(name_);
    if (setup.Kiosk) {
        if (setup.Dpi > 0) PublishDpi(setup.Dpi, logDir);
        return;
    }

    // The panels and the other window are there before the window manager, which takes
    // on whatever it finds mapped when it starts: no race with its start-up.
    // strut partial: left, right, top, bottom, then the start and end of each.
    if (topPanel > 0) {
        CreatePanel({0, 0, screenWidth, topPanel},
                    {0, 0, topPanel, 0, 0, 0, 0, 0, 0, screenWidth - 1, 0, 0});
    }
    if (leftPanel > 0) {
        CreatePanel(
            {0, topPanel, leftPanel, screenHeight - topPanel - bottomPanel},
            {leftPanel, 0, 0, 0, topPanel, screenHeight - bottomPanel - 1, 0, 0, 0, 0, 0, 0});
    }
    if (bottomPanel > 0) {
        CreatePanel({0, screenHeight - bottomPanel, screenWidth, bottomPanel},
                    {0, 0, 0, bottomPanel, 0, 0, 0, 0, 0, 0, 0, screenWidth - 1});
    }
    other_ = CreateOtherWindow({screenWidth - 150, topPanel + 20, 120, 80});

    // The window manager reads its own configuration only: the packaged defaults, or
    // those with a wider frame.
    const std::string config = logDir + "/openbox-config";
    mkdir(config.c_str(), 0755);
    std::vector<std::string> settings{"XDG_CONFIG_HOME=" + config, "XDG_CACHE_HOME=" + config};
    if (setup.FrameBorder > 0) {
        const std::string data = logDir + "/openbox-data";
        WriteWideFrameTheme(config, data, setup.FrameBorder);
        settings.push_back("XDG_DATA_HOME=" + data);
    }
    windowManager_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{PELORIN_OPENBOX, "--sm-disable"},
                                       Environment(settings), logDir + "/openbox.log");
    const QRect expected = setup.WorkArea();
    const bool managing = WaitUntil(std::chrono::seconds(10), [&] {
        const auto clients = x_->Longs(x_->Root(), "_NET_CLIENT_LIST");
        const bool otherManaged =
            std::find(clients.begin(), clients.end(), static_cast<long>(other_)) != clients.end();
        return otherManaged && WorkArea() == expected && !FrameExtents(other_).empty();
    });
    if (!managing) {
        const QRect got = WorkArea();
        throw std::runtime_error("openbox did not take on the desktop; the work area is " +
                                 std::to_string(got.x()) + "," + std::to_string(got.y()) + " " +
                                 std::to_string(got.width()) + "x" + std::to_string(got.height()));
    }
    if (!Activate(other_)) throw std::runtime_error("the other window could not be activated");
    // Only now: the server forgets the root's properties whenever its last client
    // leaves, and a session publishes its settings once it runs.
    if (setup.Dpi > 0) PublishDpi(setup.Dpi, logDir);
}

void Desktop::PublishDpi(int dpi, const std::string& logDir) {
    const std::string resources = logDir + "/Xresources";
    WriteFile(resources, "Xft.dpi: " + std::to_string(dpi) + "\n");
    ChildProcess xrdb({PELORIN_XRDB, "-merge", resources}, Environment(), logDir + "/xrdb.log");
    const auto status = xrdb.WaitExit(std::chrono::seconds(10));
    if (!status || !status->Exited || status->Code != 0) {
        throw std::runtime_error("xrdb could not publish Xft.dpi");
    }
}

Desktop::~Desktop() {
    x_.reset();
    windowManager_.reset();
    sessionBus_.reset();
    server_.reset();
}

std::vector<std::string> Desktop::Environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> all{"DISPLAY=" + name_, "QT_QPA_PLATFORM=xcb",
                                 "DBUS_SESSION_BUS_ADDRESS=" + busAddress_};
    all.insert(all.end(), extra.begin(), extra.end());
    return CleanEnvironment(all);
}

QRect Desktop::WorkArea() {
    const auto area = x_->Longs(x_->Root(), "_NET_WORKAREA");
    const auto desktop = x_->Longs(x_->Root(), "_NET_CURRENT_DESKTOP");
    const size_t i = desktop.empty() ? 0 : static_cast<size_t>(desktop[0]) * 4;
    if (area.size() < i + 4) return {};
    return QRect(static_cast<int>(area[i]), static_cast<int>(area[i + 1]),
                 static_cast<int>(area[i + 2]), static_cast<int>(area[i + 3]));
}

WindowId Desktop::ActiveWindow() {
    if (!Managed()) return x_->FocusedWindow();
    const auto active = x_->Longs(x_->Root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : static_cast<WindowId>(active[0]);
}

bool Desktop::Activate(WindowId w, std::chrono::milliseconds timeout) {
    if (!Managed()) {
        x_->SetInputFocus(w);
        return WaitUntil(timeout, [&] { return ActiveWindow() == w; });
    }
    // Source 2: a pager or taskbar, which the window manager obeys without second
    // guessing, as it would a click on a taskbar button.
    x_->SendToRoot(w, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0, 0});
    return WaitUntil(timeout, [&] { return ActiveWindow() == w; });
}

std::vector<long> Desktop::FrameExtents(WindowId client) {
    return x_->Longs(client, "_NET_FRAME_EXTENTS");
}

WindowId Desktop::CreatePanel(QRect at, const std::vector<long>& strutPartial) {
    Display* d = x_->Get();
    const WindowId w =
        XCreateSimpleWindow(d, x_->Root(), at.x(), at.y(), static_cast<unsigned>(at.width()),
                            static_cast<unsigned>(at.height()), 0, 0, 0x5a6470);
    const Atom dock = x_->Intern("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(d, w, x_->Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    XChangeProperty(d, w, x_->Intern("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strutPartial.data()), 12);
    XChangeProperty(d, w, x_->Intern("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strutPartial.data()), 4);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = at.x();
    hints.y = at.y();
    hints.width = at.width();
    hints.height = at.height();
    XSetWMNormalHints(d, w, &hints);
    XMapWindow(d, w);
    x_->Sync();
    return w;
}

WindowId Desktop::CreateOtherWindow(QRect at) {
    Display* d = x_->Get();
    const WindowId w =
        XCreateSimpleWindow(d, x_->Root(), at.x(), at.y(), static_cast<unsigned>(at.width()),
                            static_cast<unsigned>(at.height()), 0, 0, 0x2e7d32);
    XStoreName(d, w, "Other");
    XWMHints wmHints{};
    wmHints.flags = InputHint;
    wmHints.input = True;
    XSetWMHints(d, w, &wmHints);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = at.x();
    hints.y = at.y();
    hints.width = at.width();
    hints.height = at.height();
    XSetWMNormalHints(d, w, &hints);
    XMapWindow(d, w);
    x_->Sync();
    return w;
}

}  // namespace window_test
