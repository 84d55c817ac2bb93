// The program's entry: one window, run until it is closed.

#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/PlatformHost.h"

int main(int argc, char** argv) {
    ui::TApplication Application(argc, argv, ui::CreatePlatformHost);
    Application.Initialize();
    Application.CreateForm(prjBrizzam);
    return Application.Run();
}
