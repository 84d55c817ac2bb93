// Links the Qt host in as the platform of this build.

#include "../PlatformHost.h"

#include "QtHost.h"

std::unique_ptr<ui::Host> ui::CreatePlatformHost(int& argc, char** argv) {
    return std::make_unique<qt::QtHost>(argc, argv);
}
