#pragma once

#include <gtest/gtest.h>

#include <memory>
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
    // A desktop with a window manager, or a kiosk's with none.
    [[nodiscard]] virtual Desktop::Kind DesktopKind() const { return Desktop::Kind::Managed; }

    // Starts the program under test (again) through the launcher this run uses,
    // replacing any one running; `environment` ("NAME=value") adds to or replaces the
    // sanitizers' settings.
    RunningGame& StartGame(const std::vector<std::string>& environment = {});
    void StopGame();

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
};

// Where the tests' folders go: the build tree's artifacts unless main says otherwise.
void UseArtifactsFolder(const std::string& folder);

// Whether a sanitizer reported anything in `log`.
[[nodiscard]] bool HasSanitizerReport(const std::string& log);

}  // namespace window_test
