#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "../Form.h"
#include "../ScenePlanner.h"
#include "../Scheduler.h"
#include "ScenePainter.h"
#include "WakeUpTimer.h"

namespace ui::qt {

// What one paint put on screen, for whoever measures the window.
struct PaintRecord {
    // The earliest repaint request this paint answers, on the scheduler's clock;
    // none when the window system alone asked for it (an expose).
    std::optional<Nanos> firstChange;
    // When the paint returned, on the same clock.
    Nanos end{0};
    // The painted region: its bounding box and its area, client DP.
    RectF bounds;
    double area = 0;
};

// The top-level window that shows a form: paints its scene, feeds it pointer input
// and activations, and wakes its scheduler with one precise wake-up armed for the next
// deadline. With nothing pending, nothing runs.
class FormWindow final : public QWidget, private FormSurface {
public:
    FormWindow(TForm& form, Scheduler& scheduler, ScenePlanner& planner, ScenePainter& painter);
    ~FormWindow() override;

    // Places the frame in the middle of the screen's work area, but never so that the
    // title bar leaves it: a window larger than the work area stays movable.
    void CenterOnWorkArea();

    // Repaints since the window was shown.
    [[nodiscard]] long PaintCount() const { return paintCount_; }

    // Called after every paint. Measuring costs nothing while no one observes.
    void SetPaintObserver(std::function<void(const PaintRecord&)> observer) {
        paintObserver_ = std::move(observer);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Invalidate(const RectF& area) override;
    void ArmWakeUp();
    void WakeUp();
    void UpdateOuterWidth();
    void Activated();

    TForm& form_;
    Scheduler& scheduler_;
    ScenePlanner& planner_;
    ScenePainter& painter_;
    WakeUpTimer wake_;
    bool centredOnFrame_ = false;
    // A press on the inactive window has run the activation that the window manager
    // has yet to report.
    bool activatedByPress_ = false;
    long paintCount_ = 0;
    std::function<void(const PaintRecord&)> paintObserver_;
    std::optional<Nanos> firstChange_;
};

}  // namespace ui::qt
