// The program's entry: one window, run until it is closed.

#include "ufPelorin.h"

int main(int argc, char** argv) {
    ui::TApplication Application(argc, argv);
    Application.Initialize();
    Application.CreateForm(prjBrizzam);
    return Application.Run();
}
