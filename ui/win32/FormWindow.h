#pragma once

#include <windows.h>

#include <optional>

#include "../DeadlineWatch.h"
#include "../Form.h"
#include "../PaintObserver.h"
#include "../ScenePlanner.h"
#include "../Scheduler.h"
#include "../ScreenPlan.h"
#include "BackBuffer.h"
#include "DpiApi.h"
#include "ScenePainter.h"

namespace ui::win32 {

// The top-level window that shows a form: sizes itself in DP for its monitor's DPI,
// paints the scene double-buffered, and feeds the form pointer input and
// activations in DP. Repaints only what the form asks for.
class FormWindow final : private FormSurface {
public:
    FormWindow(TForm& form, Scheduler& scheduler, ScenePlanner& planner, ScenePainter& painter,
               const DpiApi& dpi, PaintObserver* observer = nullptr);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Registers the window class once per process; false when that failed.
    static bool Register(HINSTANCE instance);

    // Creates the window, hidden, sized for the DPI of the monitor under the pointer
    // and centred on that monitor's work area.
    bool Create(HINSTANCE instance);
    void Show(int showCommand);

    [[nodiscard]] HWND Handle() const { return window_; }
    [[nodiscard]] UINT Dpi() const { return dpi_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Invalidate(const RectF& area) override;
    // Sends to the screen what the requests since the last call changed.
    void InvalidateChanges();
    void Paint();
    // Paints one rectangle of the update region into the back buffer and copies it to
    // the screen.
    void PaintPart(HDC screen, HDC buffer, const RECT& part);
    void Resized();
    void UpdateOuterWidth();
    void DpiChanged(UINT dpi, const RECT& suggested);
    [[nodiscard]] SIZE FrameSize(UINT dpi) const;
    [[nodiscard]] PointF ToDp(LPARAM position) const;
    [[nodiscard]] float Scale() const { return static_cast<float>(dpi_) / baseDpi; }

    // Moving, resizing or the window menu run a modal loop of the system's own, which
    // our event loop does not see: a coarse window timer keeps the scene going meanwhile,
    // re-armed after each message the window handles while the loop runs.
    void EnterModal();
    void LeaveModal();
    void ArmModalTimer();

    TForm& form_;
    Scheduler& scheduler_;
    ScenePlanner& planner_;
    ScenePainter& painter_;
    const DpiApi& dpiApi_;
    PaintObserver* observer_;
    DeadlineWatch modalWatch_;
    ScreenPlan screen_;
    // The first request of the batch InvalidateChanges has yet to look at.
    std::optional<Nanos> batchStart_;
    std::optional<Nanos> firstChange_;
    HWND window_ = nullptr;
    UINT dpi_ = baseDpi;
    int modalDepth_ = 0;
    BackBuffer buffer_;
};

}  // namespace ui::win32
