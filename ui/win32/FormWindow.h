#pragma once

#include <windows.h>

#include <vector>

#include "../Form.h"
#include "../PaintObserver.h"
#include "../Presentation.h"
#include "../Presenter.h"
#include "../ScenePlanner.h"
#include "../Scheduler.h"
#include "../WakeUp.h"
#include "Accessibility.h"
#include "BackBuffer.h"
#include "DpiApi.h"
#include "ScenePainter.h"
#include "ThemeMetrics.h"

namespace ui::win32 {

// The top-level window that shows a form: sizes itself in DP for its monitor's DPI,
// paints double-buffered the parts of the scene the presenter hands it, and feeds the
// form pointer input and activations. Where the framed window would not fit its
// monitor's work area at that DPI, the whole scene is drawn smaller, by the largest
// factor that lets it fit; the form still sees every length in DP.
class FormWindow final : private PaintSurface, private Alarm, private PresentationSurface {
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

    // Paints what the form's repaint requests since the last call changed. The event
    // loop calls it as soon as the handlers of a turn have run; a request also posts a
    // message that calls it, for handlers run where that loop is not (the system's own
    // loops that move or size the window).
    void Present();

    [[nodiscard]] HWND Handle() const { return window_; }
    [[nodiscard]] UINT Dpi() const { return dpi_; }
    // How much the scene is shrunk so that the window fits its monitor; 1 where it fits
    // as designed.
    [[nodiscard]] float FitFactor() const { return presenter_.Fit(); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void PostPresent() override;
    void PaintFrame(const Frame& frame) override;
    // WM_PAINT: the update region, from the scene as it stands.
    void Paint();
    [[nodiscard]] static std::vector<DeviceRect> RegionParts(HRGN region);
    // Paints the parts onto `screen`, each from its part of `whole` or, with none,
    // from the scene, and reports the paint, begun at `start`.
    void PaintParts(HDC screen, const std::vector<DeviceRect>& parts, const PaintPlan* whole,
                    Nanos start);
    // Paints one part into the back buffer and copies it to the screen.
    void PaintPart(HDC screen, HDC buffer, const RECT& part, const PaintPlan& plan);
    [[nodiscard]] ThemeMetrics Theme();
    void Resized();
    void UpdateOuterWidth();
    void DpiChanged(UINT dpi, const RECT& suggested);
    // Works the fit factor out again for the monitor the window is on now, and resizes
    // the window when it changed.
    void Refit();
    [[nodiscard]] bool OnAnotherMonitor() const;
    // The fit factor on `monitor` at `dpi`, for the design's client area in the frame
    // the system draws at that DPI.
    [[nodiscard]] float FitOn(HMONITOR monitor, UINT dpi) const;
    // The window's size around the board at `dpi`, shrunk by `fit`.
    [[nodiscard]] SIZE FrameSize(UINT dpi, float fit) const;
    [[nodiscard]] PointF ToDp(LPARAM position) const;
    // Device pixels per DP: the monitor's scale, times the fit factor.
    [[nodiscard]] float Scale() const { return presenter_.Scale(); }
    // The DPI the scene is drawn at, for what the system draws in it.
    [[nodiscard]] UINT SceneDpi() const;

    // Presentation on the whole monitor: the frame goes, the window covers the monitor
    // the stage is shown on, and it comes back as it was, placement, style and board.
    [[nodiscard]] bool Presenting() const override { return presenter_.OnStage(); }
    void EnterPresentation() override;
    void LeavePresentation() override;
    // Covers the monitor the window is on, all of it, not only its work area.
    void CoverMonitor();
    [[nodiscard]] bool CoversMonitor() const;
    // The parts of `part` outside the stage, in the surround's flat grey.
    static void PaintSurround(HDC screen, const RECT& part, const RECT& stage);

    // Moving, resizing or the window menu run a modal loop of the system's own, which
    // our event loop does not see: a coarse window timer keeps the scene going meanwhile,
    // re-armed after each message the window handles while the loop runs.
    void EnterModal();
    void LeaveModal();
    // The coarse window timer, as the wake-up while the system's loop runs.
    void Arm(Nanos delay) override;
    void Disarm() override;

    TForm& form_;
    ScenePainter& painter_;
    const DpiApi& dpiApi_;
    Presenter presenter_;
    Accessibility accessibility_;
    WakeUp modalWake_;
    HWND window_ = nullptr;
    UINT dpi_ = baseDpi;
    // The monitor the factor was worked out for.
    HMONITOR monitor_ = nullptr;
    // Inside the system's loop that moves or sizes the window with the mouse.
    bool sizingOrMoving_ = false;
    int modalDepth_ = 0;
    // The window as presentation found it, for its return.
    WINDOWPLACEMENT windowPlacement_{};
    LONG_PTR windowStyle_ = 0;
    // Times the window was put back over the monitor since presentation began.
    int coverTries_ = 0;
    // Inside a switch to presentation or back, whose activation is counted once, after
    // it, however many times the system activates the window on the way.
    bool switching_ = false;
    BackBuffer buffer_;
};

}  // namespace ui::win32
