#pragma once

#include <memory>

#include "../Host.h"
#include "../ScenePlanner.h"
#include "../TextLayout.h"
#include "DpiApi.h"
#include "FontResolver.h"
#include "GdiplusSession.h"
#include "QpcClock.h"
#include "ScenePainter.h"

namespace ui::win32 {

// Runs the scene on the Windows API with GDI+: nothing beyond what every Windows 10
// system has.
class Win32Host final : public Host {
public:
    Win32Host();
    ~Win32Host() override;

    // False when GDI+ or the window class could not be set up.
    [[nodiscard]] bool Ready() const { return painter_ != nullptr; }

    [[nodiscard]] const Clock& GetClock() const override { return clock_; }
    [[nodiscard]] TextMetrics& Metrics() override { return *layout_; }
    int Run(TForm& mainForm, Scheduler& scheduler) override;

private:
    QpcClock clock_;
    DpiApi dpi_;
    // Started first, shut down last: the fonts and the painter hold GDI+ objects.
    GdiplusSession gdiplus_;
    std::unique_ptr<FontResolver> fonts_;
    std::unique_ptr<TextLayout> layout_;
    std::unique_ptr<ScenePlanner> planner_;
    std::unique_ptr<ScenePainter> painter_;
};

}  // namespace ui::win32
