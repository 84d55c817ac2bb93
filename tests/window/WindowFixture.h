#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop.h"
#include "RunningGame.h"
#include "Shot.h"

namespace window_test {

// A fresh desktop for each test, the program started on it on request, and a folder
// of the test's own in the build tree for its screenshots and logs. Everything started
// is stopped afterwards, whatever happened.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // How wide the window manager draws the frame's borders on this test's desktop;
    // 0 keeps its packaged theme.
    [[nodiscard]] virtual int FrameBorder() const { return 0; }
    // The whole desktop this test runs on: by default the usual one, with FrameBorder.
    [[nodiscard]] virtual DesktopSetup Setup() const { return {.FrameBorder = FrameBorder()}; }

    // Starts the program under test (again) through the launcher this run uses,
    // replacing any one running; `environment` ("NAME=value") adds to or replaces the
    // sanitizers' settings. Each launch is given the seed of its own random draws
    // (PELORIN_SEED), printed and recorded: the test's game seed, chosen once a test
    // and replayed with PELORIN_GAME_SEED, plus the number of launches before it. A
    // test that names PELORIN_SEED in `environment` gives its own, or none.
    RunningGame& StartGame(const std::vector<std::string>& environment = {});
    void StopGame();
    // The seed the last launch was given; nothing when the test gave none, and the
    // program seeded itself from its clock.
    [[nodiscard]] std::optional<std::uint64_t> LaunchSeed() const { return launchSeed_; }

    [[nodiscard]] Desktop& TheDesktop() { return *desktop_; }
    [[nodiscard]] RunningGame& Game() { return *game_; }

    // Saves a screenshot as "NN-name.png" in the test's folder; its path.
    std::string Save(const Shot& shot, const std::string& name);
    [[nodiscard]] std::string Artifact(const std::string& name) const;

private:
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<RunningGame> game_;
    std::string folder_;
    int saved_ = 0;
    int started_ = 0;
    std::optional<std::uint64_t> gameSeed_;
    std::optional<std::uint64_t> launchSeed_;
    // Each launch's seed as said at its start, said again when the test fails.
    std::vector<std::string> seedNotes_;
};

// Where the tests' folders go: the build tree's artifacts unless main says otherwise.
void UseArtifactsFolder(const std::string& folder);

// Whether a sanitizer reported anything in `log`.
[[nodiscard]] bool HasSanitizerReport(const std::string& log);

}  // namespace window_test
