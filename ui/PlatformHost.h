#pragma once

#include <memory>

#include "Host.h"

namespace ui {

// The platform a program runs on, chosen where it is linked: each host brings a
// definition (ui/qt/PlatformHost.cpp, ui/win32/PlatformHost.cpp), and the program's
// entry hands it to the application. The layer itself never calls it. Ends the
// process with a one-line message when the platform cannot start (no display, for
// example).
std::unique_ptr<Host> CreatePlatformHost(int& argc, char** argv);

}  // namespace ui
