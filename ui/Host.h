#pragma once

#include <memory>

#include "Clock.h"
#include "Scheduler.h"
#include "TextMetrics.h"

namespace ui {

class TForm;

// A platform that shows windows and runs the event loop: Qt on Linux, Win32 on
// Windows. The scene model never sees its types.
class Host {
public:
    virtual ~Host() = default;
    [[nodiscard]] virtual const Clock& GetClock() const = 0;
    [[nodiscard]] virtual TextMetrics& Metrics() = 0;
    // Shows the main window and dispatches events until it is closed; returns the
    // process exit code.
    virtual int Run(TForm& mainForm, Scheduler& scheduler) = 0;
};

// The host this build links in. Ends the process with a one-line message when the
// platform cannot start (no display, for example).
std::unique_ptr<Host> CreatePlatformHost(int& argc, char** argv);

}  // namespace ui
