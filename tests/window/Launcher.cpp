#include "Launcher.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Scene.h"

namespace window_test {

namespace {

std::unique_ptr<Launcher>& Chosen() {
    static std::unique_ptr<Launcher> launcher;
    return launcher;
}

}  // namespace

Launcher& TheLauncher() {
    if (!Chosen()) throw std::logic_error("no launcher chosen");
    return *Chosen();
}

void UseLauncher(std::unique_ptr<Launcher> launcher) { Chosen() = std::move(launcher); }

std::unique_ptr<ChildProcess> NativeLauncher::Start(const Desktop& desktop,
                                                    const std::string& logPath,
                                                    const std::vector<std::string>& environment) {
    return std::make_unique<ChildProcess>(std::vector<std::string>{program_},
                                          desktop.Environment(environment), logPath);
}

WindowId NativeLauncher::FindWindow(XConnection& x, const ChildProcess& process) {
    for (const WindowId w : x.ClientWindows()) {
        const auto owner = x.Longs(w, "_NET_WM_PID");
        if (!owner.empty() && owner[0] == process.Pid()) return w;
    }
    return 0;
}

WineLauncher::WineLauncher(std::string exe, const std::string& work)
    : exe_(std::filesystem::absolute(exe).string()),
      work_(std::filesystem::absolute(work).string()),
      prefix_(work_ + "/prefix") {}

std::vector<std::string> WineLauncher::WineEnvironment() const {
    const char* debug = std::getenv("PELORIN_WINEDEBUG");
    // No Mono or Gecko: the prefix would ask to download them, and the program needs
    // neither.
    return {"WINEPREFIX=" + prefix_, "WINEARCH=win64",
            std::string("WINEDEBUG=") + (debug ? debug : "-all"),
            "WINEDLLOVERRIDES=mscoree,mshtml="};
}

bool WineLauncher::Ready() const { return std::filesystem::exists(prefix_ + "/.pelorin-ready"); }

bool WineLauncher::RunTool(const std::vector<std::string>& argv, std::chrono::seconds timeout) {
    ChildProcess tool(argv, CleanEnvironment(WineEnvironment()), work_ + "/wine-tools.log");
    const auto status = tool.WaitExit(timeout);
    return status && status->Exited && status->Code == 0;
}

void WineLauncher::PreparePrefix() {
    if (Ready()) return;
    namespace fs = std::filesystem;
    fs::remove_all(prefix_);
    fs::create_directories(work_);
    if (!RunTool({"wineboot", "-i"}, std::chrono::seconds(300)) ||
        !RunTool({"wineserver", "-w"}, std::chrono::seconds(300))) {
        throw std::runtime_error("Wine could not make its prefix; see " + work_ +
                                 "/wine-tools.log");
    }
    // Debian's prefix starts with an empty font folder; without Wine's own fonts in it
    // some GDI+ calls draw nothing. The kai face and Arial's metric twin are what the
    // scene asks for.
    const fs::path fonts = fs::path(prefix_) / "drive_c" / "windows" / "Fonts";
    fs::create_directories(fonts);
    for (const char* folder :
         {"/usr/share/wine/fonts", "/usr/lib/x86_64-linux-gnu/wine/fonts",
          "/usr/share/fonts/truetype/arphic", "/usr/share/fonts/truetype/liberation2"}) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string extension = entry.path().extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(c));
            if (extension == ".ttf" || extension == ".ttc" || extension == ".fon" ||
                extension == ".otf") {
                fs::copy_file(entry.path(), fonts / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
    }
    std::ofstream(prefix_ + "/.pelorin-ready");
}

void WineLauncher::UseDpi(int dpi) {
    const std::string wanted = std::to_string(dpi > 0 ? dpi : 96);
    // What the prefix holds now, noted beside it: one Wine run fewer per test.
    const std::string note = prefix_ + "/.pelorin-logpixels";
    std::string held = "96";
    std::ifstream(note) >> held;
    if (held == wanted) return;
    // Written with the server down again afterwards, so that the next program reads it
    // as it starts.
    if (!RunTool({"wine", "reg", "add", "HKEY_CURRENT_USER\\Control Panel\\Desktop", "/v",
                  "LogPixels", "/t", "REG_DWORD", "/d", wanted, "/f"},
                 std::chrono::seconds(120)) ||
        !RunTool({"wineserver", "-w"}, std::chrono::seconds(120))) {
        throw std::runtime_error("Wine could not set LogPixels; see " + work_ + "/wine-tools.log");
    }
    std::ofstream(note) << wanted;
}

std::unique_ptr<ChildProcess> WineLauncher::Start(const Desktop& desktop,
                                                  const std::string& logPath,
                                                  const std::vector<std::string>& environment) {
    PreparePrefix();
    UseDpi(desktop.Setup().Dpi);
    std::vector<std::string> settings = WineEnvironment();
    settings.insert(settings.end(), environment.begin(), environment.end());
    return std::make_unique<ChildProcess>(std::vector<std::string>{"wine", exe_},
                                          desktop.Environment(settings), logPath);
}

WindowId WineLauncher::FindWindow(XConnection& x, const ChildProcess& /*process*/) {
    for (const WindowId w : x.ClientWindows()) {
        const auto caption = x.Raw(w, "_NET_WM_NAME");
        if (caption && caption->Data == scene::Caption) return w;
    }
    return 0;
}

std::vector<long> WineLauncher::PlatformFrame(int dpi) const {
    // Wine measures a sizing frame as Windows did before version 10: an outer edge of 2
    // pixels and an inner border of 1 that keep their size at every DPI, with the resize
    // border between them, 1 pixel at 96 dpi and scaled (rounded as MulDiv rounds); the
    // caption above, 18 pixels at 96 dpi and scaled, with its 1-pixel rule.
    const int logPixels = dpi > 0 ? dpi : 96;
    const auto scaled = [logPixels](long pixels) { return (pixels * logPixels + 48) / 96; };
    const long side = 3 + scaled(1);
    return {side, side, side + scaled(18) + 1, side};
}

void WineLauncher::Stopped() { RunTool({"wineserver", "-k"}, std::chrono::seconds(30)); }

}  // namespace window_test
