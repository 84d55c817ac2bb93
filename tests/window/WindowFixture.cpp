/*
 * Gives each test a folder and a desktop of its own, launches the program on that desktop, and
 * judges how each run ended and what it wrote. SetUp makes the folder first, as the desktop is
 * handed its path. StartGame passes through StopGame, so one program at most is held at a time and
 * the one it replaces is judged too. TearDown reads the screen before it stops the program, and
 * drops the desktop last because the running game was built on it.
 */
#include "WindowFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "Seed.h"

namespace window_test {

namespace {

// Built at the first call and handed out by reference, which is how UseArtifactsFolder replaces
// it; a change reaches the tests whose SetUp runs later.
std::string& ArtifactsFolder() {
    static std::string folder = PELORIN_WINDOW_ARTIFACTS;
    return folder;
}

// The display numbers a test may take, first free one first: those the build names,
// unless the environment names others. PELORIN_WINE_DISPLAY (":N") pins the Wine runs
// to one display of their own.
std::vector<int> TestDisplays() {
    const char* wine = std::getenv("PELORIN_WINE_DISPLAY");
    if (wine && *wine && TheLauncher().Name() == "wine") {
        // The colon is optional: ":7" and "7" both give display 7.
        return {std::stoi(std::string(wine).substr(wine[0] == ':' ? 1 : 0))};
    }
    const char* chosen = std::getenv("PELORIN_TEST_DISPLAYS");
    std::vector<int> displays;
    // A list such as "4,5" gives 4 and 5, in the order written. An unset variable and an empty one
    // both fall back on the build's list.
    std::stringstream list(chosen && *chosen ? chosen : PELORIN_TEST_DISPLAYS);
    std::string item;
    while (std::getline(list, item, ',')) displays.push_back(std::stoi(item));
    return displays;
}

}  // namespace

void UseArtifactsFolder(const std::string& folder) { ArtifactsFolder() = folder; }

bool HasSanitizerReport(const std::string& log) {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error",
                             "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer"}) {
        if (log.find(mark) != std::string::npos) return true;
    }
    return false;
}

void WindowFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = ArtifactsFolder() + "/" + info->test_suite_name() + "." + info->name();
    // Clears what an earlier run of the same test left, so that old pictures and logs are not
    // taken for this run's.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Setup is virtual: called here rather than in a constructor, it reaches the override of the
    // test's own class.
    desktop_ = std::make_unique<Desktop>(TestDisplays(), folder_, Setup());
}

void WindowFixture::TearDown() {
    if (HasFailure()) {
        for (const std::string& note : seedNotes_) std::printf("%s\n", note.c_str());
    }
    // The desktop is missing when SetUp threw before making it. The picture has to come before
    // StopGame, while the program's window may still be up.
    if (HasFailure() && desktop_) {
        XConnection& x = desktop_->X();
        x.Grab(QRect(QPoint(0, 0), x.ScreenSize()))
            .save(QString::fromStdString(Artifact("at-failure-whole-screen.png")), "PNG");
    }
    StopGame();
    desktop_.reset();
    std::printf("Screenshots and logs: %s\n", folder_.c_str());
}

void WindowFixture::StopGame() {
    if (!game_) return;
    // The program runs until the test ends it, or ends as it should when the test
    // closed its window: a crash, a sanitizer's report or an error of ours never
    // passes unseen, whatever the test looked at.
    ChildProcess& process = game_->Process();
    if (!process.Running()) {
        const std::optional<ExitStatus> status = process.WaitExit(std::chrono::milliseconds(0));
        // Only a normal exit with code 0 passes; a status that cannot be had counts as a failure
        // too, reported as signal 0.
        if (!status || !status->Exited || status->Code != 0) {
            ADD_FAILURE() << "the program ended before the test ended it, "
                          << (status && status->Exited
                                  ? "with exit code " + std::to_string(status->Code)
                                  : "killed by signal " +
                                        std::to_string(status ? status->Signal : 0))
                          << "; its output:\n"
                          << game_->Log();
        }
    }
    const std::string log = game_->Log();
    for (const char* sign :
         {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer",
          "QPainter::", "QWidget::", "QBackingStore::", "terminate called"}) {
        if (log.find(sign) != std::string::npos) {
            // Not fatal: the loop goes on to the other signs, and the program is still let go
            // below.
            ADD_FAILURE() << "the program's output holds \"" << sign << "\":\n" << log;
        }
    }
    game_.reset();
    TheLauncher().Stopped();
}

RunningGame& WindowFixture::StartGame(const std::vector<std::string>& environment) {
    StopGame();
    ++started_;
    const std::string log = Artifact("program-" + std::to_string(started_) + ".log");
    // Sanitizer settings only matter to the sanitized build; the others ignore them.
    std::vector<std::string> settings{
        "ASAN_OPTIONS=detect_leaks=1",
        std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + PELORIN_LSAN_SUPPRESSIONS,
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"};
    // The program's seed for this launch, unless the test chose one.
    const std::string seedName = std::string(ProgramSeedVariable) + "=";
    // The name is matched with its '=', so a variable whose longer name only begins alike is not
    // taken for the seed.
    const auto given = std::find_if(environment.begin(), environment.end(),
                                    [&](const auto& e) { return e.rfind(seedName, 0) == 0; });
    const std::string launch = "Launch " + std::to_string(started_);
    std::string note;
    launchSeed_.reset();
    if (given == environment.end()) {
        if (!gameSeed_) gameSeed_ = TestSeed(GameSeedReplay);
        // With a game seed of 100, launch 1 gets 100 and launch 3 gets 102, even when launch 2 was
        // given its own: started_ counts that one too.
        launchSeed_ = *gameSeed_ + static_cast<std::uint64_t>(started_ - 1);
        settings.push_back(seedName + std::to_string(*launchSeed_));
        note = launch + ": the program's seed " + std::to_string(*launchSeed_) + " (" + seedName +
               std::to_string(*launchSeed_) + " replays the program, " + GameSeedReplay + "=" +
               std::to_string(*gameSeed_) + " the test)";
    } else {
        const std::string value = given->substr(seedName.size());
        const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (digits) launchSeed_ = ParseTestSeed(ProgramSeedVariable, value);
        note = launch + (digits ? ": the program's seed " + value + ", as the test chose"
                                : ": no seed (" + *given + "), the program's clock seeds it");
    }
    std::printf("%s\n", note.c_str());
    seedNotes_.push_back(note);
    RecordProperty("program_seed_" + std::to_string(started_),
                   launchSeed_ ? std::to_string(*launchSeed_) : std::string("clock"));
    for (const std::string& entry : environment) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        // The test's entry takes the place of a default of the same name, so the program is not
        // handed both.
        std::erase_if(settings, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
        settings.push_back(entry);
    }
    game_ = std::make_unique<RunningGame>(*desktop_, TheLauncher(), log, settings);
    return *game_;
}

std::string WindowFixture::Save(const Shot& shot, const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++saved_);
    const std::string path = Artifact(number + name + ".png");
    EXPECT_TRUE(shot.Save(path)) << "could not write " << path;
    return path;
}

std::string WindowFixture::Artifact(const std::string& name) const { return folder_ + "/" + name; }

}  // namespace window_test
