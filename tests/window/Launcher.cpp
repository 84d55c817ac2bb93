#include "Launcher.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

WineLauncher::WineLauncher(std::string exe, const std::string& work, WineFaces faces)
    : exe_(std::filesystem::absolute(exe).string()),
      work_(std::filesystem::absolute(work).string()),
      faces_(faces),
      prefix_(work_ + (faces == WineFaces::System ? "/prefix-system-faces" : "/prefix")) {}

namespace {

// Where Wine takes the faces it offers from, besides the ones fontconfig lists: Debian's
// prefix starts with an empty font folder, and without Wine's own fonts in it some GDI+
// calls draw nothing. The system's kai face and Arial's metric twin only where asked.
std::vector<std::filesystem::path> FontFiles(WineFaces faces) {
    namespace fs = std::filesystem;
    std::vector<const char*> folders{"/usr/share/wine/fonts",
                                     "/usr/lib/x86_64-linux-gnu/wine/fonts"};
    if (faces == WineFaces::System) {
        folders.push_back("/usr/share/fonts/truetype/arphic");
        folders.push_back("/usr/share/fonts/truetype/liberation2");
    }
    std::vector<fs::path> files;
    for (const char* folder : folders) {
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string extension = entry.path().extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(c));
            if (extension == ".ttf" || extension == ".ttc" || extension == ".fon" ||
                extension == ".otf") {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string WineLauncher::FontConfigFile() const { return work_ + "/no-system-faces.conf"; }

std::vector<std::string> WineLauncher::WineEnvironment() const {
    const char* debug = std::getenv("PELORIN_WINEDEBUG");
    // No Mono or Gecko: the prefix would ask to download them, and the program needs
    // neither.
    std::vector<std::string> settings{"WINEPREFIX=" + prefix_, "WINEARCH=win64",
                                      std::string("WINEDEBUG=") + (debug ? debug : "-all"),
                                      "WINEDLLOVERRIDES=mscoree,mshtml="};
    // Wine offers every face fontconfig lists besides those in its folders: a
    // configuration that lists none leaves the system's faces out.
    if (faces_ == WineFaces::OwnOnly) settings.push_back("FONTCONFIG_FILE=" + FontConfigFile());
    return settings;
}

std::string WineLauncher::Recipe() {
    namespace fs = std::filesystem;
    fs::create_directories(work_);
    const std::string versionLog = work_ + "/wine-version.log";
    fs::remove(versionLog);
    // Quiet whatever PELORIN_WINEDEBUG asks: the answer is part of the recipe.
    ChildProcess version({"wine", "--version"}, CleanEnvironment({"WINEDEBUG=-all"}), versionLog);
    const auto status = version.WaitExit(std::chrono::seconds(30));
    if (!status || !status->Exited || status->Code != 0) {
        throw std::runtime_error("wine --version failed; see " + versionLog);
    }
    // Changed whenever the steps below change.
    std::string recipe = "steps 3: wineboot -i, wineserver -w, keyboard cues off, fonts copied\n" +
                         ReadWhole(versionLog);
    if (faces_ == WineFaces::OwnOnly) recipe += ReadWhole(FontConfigFile());
    for (const fs::path& file : FontFiles(faces_)) {
        const auto written = fs::last_write_time(file).time_since_epoch().count();
        recipe += file.string() + " " + std::to_string(fs::file_size(file)) + " " +
                  std::to_string(written) + "\n";
    }
    return recipe;
}

bool WineLauncher::Ready(const std::string& recipe) const {
    return ReadWhole(prefix_ + "/.pelorin-ready") == recipe;
}

bool WineLauncher::RunTool(const std::vector<std::string>& argv, std::chrono::seconds timeout) {
    ChildProcess tool(argv, CleanEnvironment(WineEnvironment()), work_ + "/wine-tools.log");
    const auto status = tool.WaitExit(timeout);
    return status && status->Exited && status->Code == 0;
}

void WineLauncher::PreparePrefix() {
    namespace fs = std::filesystem;
    fs::create_directories(work_);
    if (faces_ == WineFaces::OwnOnly) {
        std::ofstream(FontConfigFile())
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig>\n  <cachedir>"
            << work_ << "/fontconfig-cache</cachedir>\n</fontconfig>\n";
    }
    const std::string recipe = Recipe();
    if (Ready(recipe)) return;
    // Its server may still run from an earlier build.
    if (fs::exists(prefix_)) RunTool({"wineserver", "-k"}, std::chrono::seconds(30));
    fs::remove_all(prefix_);
    if (!RunTool({"wineboot", "-i"}, std::chrono::seconds(300)) ||
        !RunTool({"wineserver", "-w"}, std::chrono::seconds(300))) {
        throw std::runtime_error("Wine could not make its prefix; see " + work_ +
                                 "/wine-tools.log");
    }
    // Wine's user preferences have the keyboard cues on, where Windows ships with them
    // off: every program of the prefix would show its focus from the start, as a user
    // who asks to see the cues always does. The prefix gets Windows' choice, the rest of
    // Wine's mask kept (its first byte 0x30 without the cues' bit 0x20).
    if (!RunTool({"wine", "reg", "add", "HKEY_CURRENT_USER\\Control Panel\\Desktop", "/v",
                  "UserPreferencesMask", "/t", "REG_BINARY", "/d", "1000028012000000", "/f"},
                 std::chrono::seconds(120)) ||
        !RunTool({"wineserver", "-w"}, std::chrono::seconds(120))) {
        throw std::runtime_error("Wine could not turn the keyboard cues off; see " + work_ +
                                 "/wine-tools.log");
    }
    const fs::path fonts = fs::path(prefix_) / "drive_c" / "windows" / "Fonts";
    fs::create_directories(fonts);
    for (const fs::path& file : FontFiles(faces_)) {
        fs::copy_file(file, fonts / file.filename(), fs::copy_options::overwrite_existing);
    }
    std::ofstream(prefix_ + "/.pelorin-ready") << recipe;
}

void WineLauncher::UseDesktopSettings(const DesktopSetup& setup) {
    struct Setting {
        const char* Key;
        const char* Value;
        const char* Type;
        std::string Wanted;
    };
    const Setting settings[] = {
        {"HKEY_CURRENT_USER\\Control Panel\\Desktop", "LogPixels", "REG_DWORD",
         std::to_string(setup.Dpi > 0 ? setup.Dpi : 96)},
        {"HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics", "BorderWidth", "REG_SZ",
         std::to_string(setup.FrameBorder > 0 ? setup.FrameBorder : 1)},
    };
    for (const Setting& setting : settings) {
        // What the prefix holds now, noted beside it: one Wine run fewer per test.
        const std::string note = prefix_ + "/.pelorin-" + setting.Value;
        std::string held = setting.Value == std::string("LogPixels") ? "96" : "1";
        std::ifstream(note) >> held;
        if (held == setting.Wanted) continue;
        // Written with the server down again afterwards, so that the next program reads
        // it as it starts.
        if (!RunTool({"wine", "reg", "add", setting.Key, "/v", setting.Value, "/t", setting.Type,
                      "/d", setting.Wanted, "/f"},
                     std::chrono::seconds(120)) ||
            !RunTool({"wineserver", "-w"}, std::chrono::seconds(120))) {
            throw std::runtime_error(std::string("Wine could not set ") + setting.Value + "; see " +
                                     work_ + "/wine-tools.log");
        }
        std::ofstream(note) << setting.Wanted;
    }
}

std::unique_ptr<ChildProcess> WineLauncher::Start(const Desktop& desktop,
                                                  const std::string& logPath,
                                                  const std::vector<std::string>& environment) {
    PreparePrefix();
    UseDesktopSettings(desktop.Setup());
    std::vector<std::string> settings = WineEnvironment();
    settings.insert(settings.end(), environment.begin(), environment.end());
    return std::make_unique<ChildProcess>(std::vector<std::string>{"wine", exe_},
                                          desktop.Environment(settings), logPath);
}

std::unique_ptr<ChildProcess> WineLauncher::StartBeside(const Desktop& desktop,
                                                        const std::vector<std::string>& argv,
                                                        const std::string& logPath) {
    std::vector<std::string> command{"wine"};
    command.insert(command.end(), argv.begin(), argv.end());
    return std::make_unique<ChildProcess>(command, desktop.Environment(WineEnvironment()), logPath);
}

WindowId WineLauncher::FindWindow(XConnection& x, const ChildProcess& /*process*/) {
    for (const WindowId w : x.ClientWindows()) {
        const auto caption = x.Raw(w, "_NET_WM_NAME");
        if (caption && caption->Data == scene::Caption) return w;
    }
    return 0;
}

std::vector<long> WineLauncher::PlatformFrame(const DesktopSetup& setup) const {
    // Wine measures a sizing frame as Windows did before version 10: an outer edge of 2
    // pixels and an inner border of 1 that keep their size at every DPI, with the resize
    // border between them, BorderWidth pixels at 96 dpi and scaled (rounded as MulDiv
    // rounds); the caption above, 18 pixels at 96 dpi and scaled, with its 1-pixel rule.
    const int logPixels = setup.Dpi > 0 ? setup.Dpi : 96;
    const auto scaled = [logPixels](long pixels) { return (pixels * logPixels + 48) / 96; };
    const long side = 3 + scaled(setup.FrameBorder > 0 ? setup.FrameBorder : 1);
    return {side, side, side + scaled(18) + 1, side};
}

void WineLauncher::Stopped() { RunTool({"wineserver", "-k"}, std::chrono::seconds(30)); }

}  // namespace window_test
