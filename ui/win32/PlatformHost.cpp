// Links the Win32 host in as the platform of this build.

#include "../PlatformHost.h"

#include <cstdlib>

#include "Win32Host.h"

std::unique_ptr<ui::Host> ui::CreatePlatformHost(int&, char**) {
    auto host = std::make_unique<win32::Win32Host>();
    if (!host->Ready()) {
        // A windowed program has no console to print to.
        MessageBoxW(nullptr, L"prj_Pelorin: cannot start the graphics system (GDI+).",
                    L"prj_Pelorin", MB_ICONERROR | MB_OK);
        std::exit(1);
    }
    return host;
}
