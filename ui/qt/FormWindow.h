#pragma once

#include <QTimer>
#include <QWidget>

#include "../Form.h"
#include "../Scheduler.h"
#include "ScenePainter.h"

namespace ui::qt {

// The top-level window that shows a form: paints its scene, feeds it pointer input
// and activations, and wakes its scheduler with one precise timer armed for the next
// deadline. With nothing pending, nothing runs.
class FormWindow final : public QWidget, private FormSurface {
public:
    FormWindow(TForm& form, Scheduler& scheduler, ScenePainter& painter);
    ~FormWindow() override;

    // Places the frame in the middle of the screen's work area, but never so that the
    // title bar leaves it: a window larger than the work area stays movable.
    void CenterOnWorkArea();

    // Repaints since the window was shown, and the DP area of the last one.
    [[nodiscard]] long PaintCount() const { return paintCount_; }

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

    TForm& form_;
    Scheduler& scheduler_;
    ScenePainter& painter_;
    QTimer wake_;
    bool centredOnFrame_ = false;
    long paintCount_ = 0;
};

}  // namespace ui::qt
