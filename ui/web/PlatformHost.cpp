// Links the web host in as the platform of this build.

#include "../PlatformHost.h"

#include "WebHost.h"

std::unique_ptr<ui::Host> ui::CreatePlatformHost(int&, char**) {
    return std::make_unique<web::WebHost>();
}
