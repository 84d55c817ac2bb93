/*
 * Sets up the shared drawing objects, then runs one form's window on an event loop and returns the
 * loop's result.
 */
#include "Win32Host.h"

#include "EventLoop.h"
#include "FormWindow.h"

namespace ui::win32 {

Win32Host::Win32Host() {
    // If either step fails, all four pointers stay null; Run dereferences two of them, so check
    // Ready() first.
    if (gdiplus_.Ok() && FormWindow::Register(GetModuleHandleW(nullptr))) {
        fonts_ = std::make_unique<FontResolver>();
        layout_ = std::make_unique<TextLayout>(*fonts_);
        planner_ = std::make_unique<ScenePlanner>(*layout_);
        painter_ = std::make_unique<ScenePainter>(*fonts_);
    }
}

Win32Host::~Win32Host() = default;

int Win32Host::Run(TForm& mainForm, Scheduler& scheduler) {
    FormWindow window(mainForm, scheduler, *planner_, *painter_, dpi_, GetPaintObserver());
    if (!window.Create(GetModuleHandleW(nullptr))) return 1;
    EventLoop loop(scheduler);
    // The callback holds a reference: window is declared before loop and so outlives it.
    loop.AfterEachTurn([&window] { window.Present(); });
    // As whoever started us asked: a shortcut may say "minimised".
    window.Show(SW_SHOWDEFAULT);
    return loop.Run();
}

}  // namespace ui::win32
