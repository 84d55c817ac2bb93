#include "Win32Host.h"

#include "EventLoop.h"
#include "FormWindow.h"

namespace ui::win32 {

Win32Host::Win32Host() {
    if (gdiplus_.Ok() && FormWindow::Register(GetModuleHandleW(nullptr))) {
        painter_ = std::make_unique<ScenePainter>();
    }
}

Win32Host::~Win32Host() = default;

int Win32Host::Run(TForm& mainForm, Scheduler& scheduler) {
    FormWindow window(mainForm, scheduler, *painter_, dpi_);
    if (!window.Create(GetModuleHandleW(nullptr))) return 1;
    EventLoop loop(scheduler);
    // As whoever started us asked: a shortcut may say "minimised".
    window.Show(SW_SHOWDEFAULT);
    return loop.Run();
}

}  // namespace ui::win32
