// The Windows program as assistive technology finds it: a tool of its own under Wine
// (tests/win32/AccessibilityClient.cpp) reads the window's children through Active
// Accessibility, presses Start by its name and role, and the round it starts is
// watched on screen as a player sees it, the tool's reading of the window beside it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AccessibilityClient.h"
#include "Launcher.h"
#include "RoundPlay.h"
#include "Scene.h"
#include "Timing.h"
#include "WindowFixture.h"

namespace window_test {

namespace {

std::string& ClientExe() {
    static std::string exe;
    return exe;
}

}  // namespace

void UseAccessibilityClient(const std::string& exe) { ClientExe() = exe; }
const std::string& AccessibilityClient() { return ClientExe(); }

namespace {

using namespace std::chrono_literals;
using WindowsAccessibility = WindowFixture;

constexpr const char* startName =
    "\xE9\x96\x8B\xE5\xA7\x8B\xE9\x81\x8A\xE6\x88\xB2 \xE6\x8C\x89\xE8\xA6\x81\xE6\xB1\x82\xE8"
    "\x88\x89\xE6\x89\x8B";  // 開始遊戲 按要求舉手
constexpr const char* leftCue = "\xE8\x88\x89\xE5\xB7\xA6\xE6\x89\x8B";   // 舉左手
constexpr const char* rightCue = "\xE8\x88\x89\xE5\x8F\xB3\xE6\x89\x8B";  // 舉右手

// A child as the tool listed it.
struct Listed {
    std::string Role;
    std::string Name;
    QRect At;
    long State = 0;
};

// What the tool said, line by line, as it said it.
class ToolLog {
public:
    explicit ToolLog(std::string path) : path_(std::move(path)) {}

    [[nodiscard]] std::vector<std::string> Lines() const {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    [[nodiscard]] std::string Text() const {
        std::ostringstream text;
        for (const std::string& line : Lines()) text << line << '\n';
        return text.str();
    }
    // Waits until the tool says a line that starts with `start`; false when it fails,
    // ends or stays silent instead.
    bool WaitFor(const std::string& start, ChildProcess& tool, std::chrono::seconds timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            for (const std::string& line : Lines()) {
                if (line.rfind(start, 0) == 0) return true;
                if (line.rfind("fail", 0) == 0) return false;
            }
            if (!tool.Running() || Clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
    }
    // The children of the list the tool said as `as`.
    [[nodiscard]] std::vector<Listed> Children(const std::string& as) const {
        std::vector<Listed> children;
        const std::string prefix = as + " child ";
        for (const std::string& line : Lines()) {
            if (line.rfind(prefix, 0) != 0) continue;
            // "ID role=R state=S at=X,Y WxH name=NAME"
            std::istringstream fields(line.substr(prefix.size()));
            std::string id, role, state, at, size;
            fields >> id >> role >> state >> at >> size;
            Listed child;
            child.Role = role.substr(role.find('=') + 1);
            child.State = std::strtol(state.substr(state.find('=') + 1).c_str(), nullptr, 16);
            const size_t name = line.find(" name=");
            if (name != std::string::npos) child.Name = line.substr(name + 6);
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(at.c_str(), "at=%d,%d", &x, &y) == 2 &&
                std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2) {
                child.At = QRect(x, y, w, h);
            }
            children.push_back(child);
        }
        return children;
    }

private:
    std::string path_;
};

// Active Accessibility's states of a child.
constexpr long focusedState = 0x4;
constexpr long focusableState = 0x100000;

// The state of the one push button listed; -1 when there is not exactly one.
long ButtonState(const std::vector<Listed>& children) {
    long state = -1;
    int buttons = 0;
    for (const Listed& child : children) {
        if (child.Role == "pushbutton") {
            state = child.State;
            ++buttons;
        }
    }
    return buttons == 1 ? state : -1;
}

int Count(const std::vector<Listed>& children, const std::string& role, const std::string& name) {
    int n = 0;
    for (const Listed& child : children) n += child.Role == role && child.Name == name;
    return n;
}

void Touch(const std::string& path) { std::ofstream(path) << ""; }

TEST_F(WindowsAccessibility, StartFoundByNamePressedByItsActionPlaysARound) {
    ASSERT_EQ(TheLauncher().Name(), "wine") << "Active Accessibility is the Windows program's";
    auto* wine = dynamic_cast<WineLauncher*>(&TheLauncher());
    ASSERT_NE(wine, nullptr);
    ASSERT_FALSE(AccessibilityClient().empty()) << "no --accessibility-client given";
    RunningGame& game = StartGame();
    const auto [ready, start] = game.WaitForShot(
        5s, [](const Shot& s) { return scene::PicturesAtStart(s) && scene::TimeUpHidden(s); });
    Save(start, "ready");
    ASSERT_TRUE(ready) << "the start scene was not drawn";
    const auto client = game.ClientRect();
    ASSERT_TRUE(client);

    namespace fs = std::filesystem;
    const std::string steps = Artifact("tool-steps");
    fs::remove_all(steps);
    fs::create_directories(steps);
    const std::string logPath = Artifact("tool.log");
    fs::remove(logPath);
    auto tool = wine->StartBeside(TheDesktop(), {AccessibilityClient(), "Z:" + steps}, logPath);
    ToolLog said(logPath);
    ASSERT_TRUE(said.WaitFor("ready", *tool, 60s))
        << "the tool did not find the window or its Start button:\n"
        << said.Text();

    // As the start scene shows it: Start among the texts, where it is drawn, focused in
    // the active window; no cue, no "Time Up".
    const std::vector<Listed> before = said.Children("before");
    EXPECT_EQ(Count(before, "pushbutton", startName), 1) << said.Text();
    for (const Listed& child : before) {
        if (child.Role == "pushbutton") {
            EXPECT_EQ(child.At, scene::StartButton.translated(client->topLeft()))
                << "Start's place on the screen";
        }
    }
    EXPECT_EQ(ButtonState(before), focusableState | focusedState) << said.Text();
    EXPECT_EQ(Count(before, "statictext", "Time Up"), 0) << said.Text();
    EXPECT_EQ(Count(before, "statictext", leftCue) + Count(before, "statictext", rightCue), 0);
    const std::string text = said.Text();
    EXPECT_NE(text.find("before client role=client name=" + std::string(scene::Caption)),
              std::string::npos)
        << "the client is named as the caption";
    EXPECT_NE(text.find("action=Press focused=1"), std::string::npos)
        << "Start's default action, and its focus in the active window";

    const SaveShot save = [this](const Shot& s, const std::string& name) { Save(s, name); };
    RoundWatch round(game, {.Countdown = Countdown(1), .FirstPress = true}, save,
                     [&] { Touch(steps + "/press"); });
    EXPECT_TRUE(round.Cleared()) << said.Text();
    const auto cue = round.Cue();
    ASSERT_TRUE(cue) << "no cue after the tool's press:\n" << said.Text();
    // Read while the pie counts down: the cue as the screen shows it, no "Time Up" yet.
    Touch(steps + "/list-1");
    const auto answer = round.Answer();
    ASSERT_TRUE(answer) << said.Text();
    Touch(steps + "/list-2");
    ASSERT_TRUE(said.WaitFor("list2 end", *tool, 30s)) << said.Text();
    // Another window active: Start keeps the form's focus, which is not the system's now.
    ASSERT_TRUE(game.ActivateOther());
    Touch(steps + "/list-3");
    ASSERT_TRUE(said.WaitFor("list3 end", *tool, 30s)) << said.Text();
    Touch(steps + "/quit");
    const auto ended = tool->WaitExit(30s);
    ASSERT_TRUE(ended && ended->Exited && ended->Code == 0) << said.Text();

    const std::vector<Listed> during = said.Children("list1");
    const char* cueText = cue->Says == scene::Side::Left ? leftCue : rightCue;
    EXPECT_EQ(Count(during, "statictext", cueText), 1)
        << "the cue the screen shows, while it counts down:\n"
        << said.Text();
    EXPECT_EQ(Count(during, "statictext", "Time Up"), 0) << said.Text();
    const std::vector<Listed> after = said.Children("list2");
    EXPECT_EQ(Count(after, "statictext", "Time Up"), 1) << said.Text();
    EXPECT_EQ(Count(after, "pushbutton", startName), 1) << said.Text();
    EXPECT_EQ(ButtonState(said.Children("list3")), focusableState)
        << "focusable, not focused, while another window is active:\n"
        << said.Text();
    // The window said so itself as it showed it, before the tool read it there.
    const std::vector<std::string> lines = said.Lines();
    const auto first = [&lines](const auto& holds) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (holds(lines[i])) return i;
        }
        return lines.size();
    };
    const size_t shown = first([](const std::string& line) {
        return line.rfind("event show ", 0) == 0 && line.ends_with(" Time Up");
    });
    const size_t read = first([](const std::string& line) { return line.rfind("list2 ", 0) == 0; });
    EXPECT_LT(shown, read) << "no show event for \"Time Up\" before the list that has it:\n"
                           << said.Text();
    std::printf("The tool's reading of the window:\n%s", said.Text().c_str());
}

}  // namespace
}  // namespace window_test
