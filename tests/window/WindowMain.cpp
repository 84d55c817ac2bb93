// The window tests' entry: which program they drive, and how.
//
//   window_tests [gtest flags]
//       the Qt program this build made;
//   window_tests --launcher=wine --exe=prj_Pelorin.exe --wine-work=DIR [--artifacts=DIR]
//                [--wine-faces=own|system]
//       the Windows program under Wine, in a prefix under DIR that offers only Wine's
//       own faces besides the program's (own, the default), or the system's too;
//       with --accessibility-client=EXE, the tool that reads and presses the Windows
//       program's window as assistive technology does (tests/win32);
//   window_tests --launcher=wine --exe=... --wine-work=DIR --prepare-wine-prefix
//       only makes that prefix, for the tests that share it.

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "AccessibilityClient.h"
#include "Launcher.h"
#include "WindowFixture.h"

namespace {

// The value of `--name=value` when `arg` is that option.
bool Option(const std::string& arg, const std::string& name, std::string& value) {
    const std::string prefix = "--" + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = arg.substr(prefix.size());
    return true;
}

int Usage(const std::string& arg) {
    std::fprintf(stderr,
                 "unknown argument %s\n"
                 "usage: window_tests [--launcher=native|wine] [--exe=PATH] [--wine-work=DIR]\n"
                 "                    [--wine-faces=own|system] [--artifacts=DIR]\n"
                 "                    [--accessibility-client=EXE] [--prepare-wine-prefix]\n"
                 "                    [gtest flags]\n",
                 arg.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string launcher = "native", exe, work, artifacts, faces = "own", accessibilityClient;
    window_test::WineLauncher* wine = nullptr;
    bool prepareOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--prepare-wine-prefix") {
            prepareOnly = true;
        } else if (!Option(arg, "launcher", launcher) && !Option(arg, "exe", exe) &&
                   !Option(arg, "wine-work", work) && !Option(arg, "artifacts", artifacts) &&
                   !Option(arg, "wine-faces", faces) &&
                   !Option(arg, "accessibility-client", accessibilityClient)) {
            return Usage(arg);
        }
    }
    using namespace window_test;
    if (launcher == "native") {
        UseLauncher(std::make_unique<NativeLauncher>(exe.empty() ? PELORIN_PROGRAM : exe));
    } else if (launcher == "wine") {
        if (exe.empty() || work.empty())
            return Usage("--launcher=wine without --exe or --wine-work");
        if (faces != "own" && faces != "system") return Usage("--wine-faces=" + faces);
        auto chosen = std::make_unique<WineLauncher>(
            exe, work, faces == "system" ? WineFaces::System : WineFaces::OwnOnly);
        wine = chosen.get();
        try {
            wine->PreparePrefix();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        if (prepareOnly) return 0;
        if (artifacts.empty()) {
            artifacts = work + (faces == "system" ? "/artifacts-system-faces" : "/artifacts");
        }
        // Each test's window manager finds its configuration under here by an XDG
        // path, which only counts when absolute.
        artifacts = std::filesystem::absolute(artifacts).string();
        UseLauncher(std::move(chosen));
    } else {
        return Usage("--launcher=" + launcher);
    }
    if (!artifacts.empty()) UseArtifactsFolder(artifacts);
    window_test::UseAccessibilityClient(accessibilityClient);
    const int result = RUN_ALL_TESTS();
    // A filter that selects nothing (a test renamed, a typo) runs nothing and would
    // pass: it fails instead.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matched the filter\n");
        return 1;
    }
    // The prefix goes back to the usual scale and frame for whatever runs in it next.
    if (wine) {
        try {
            wine->UseDesktopSettings({});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return result;
}
