#pragma once

#include <QRegion>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "../Form.h"
#include "../PaintObserver.h"
#include "../ScenePlanner.h"
#include "../Scheduler.h"
#include "../ScreenPlan.h"
#include "FocusWatch.h"
#include "ScenePainter.h"

namespace ui::qt {

// The top-level window that shows a form: paints its scene, and feeds it pointer
// input and activations. Every paint is reported to the observer, if there is one.
class FormWindow final : public QWidget, private FormSurface {
public:
    FormWindow(TForm& form, const Scheduler& scheduler, ScenePlanner& planner,
               ScenePainter& painter, PaintObserver* observer = nullptr);
    ~FormWindow() override;

    // Places the frame in the middle of the screen's work area, but never so that the
    // title bar leaves it: a window larger than the work area stays movable.
    void CenterOnWorkArea();

    // How much the scene is shrunk so that the window fits its screen's work area; 1
    // where it fits as designed.
    [[nodiscard]] float FitFactor() const { return fit_; }
    // Works the fit factor out again for the screen the window is on, its work area
    // and the frame as it stands; resizes the client when the factor changed.
    void FitToScreen();
    // Has the pictures of the scene as it stands made ready for the screen's scale, on
    // another thread, while the window and its fonts are being set up.
    void PreparePictures();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tab goes to the form, which keeps the focus among its own controls.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Invalidate(const RectF& area) override;
    // Sends to the screen what the requests since the last call changed.
    void UpdateChanges();
    // An area in DP as the whole pixels of Qt's that a paint of it touches.
    [[nodiscard]] QRect QtRect(const RectF& area) const;
    void UpdateOuterWidth();
    [[nodiscard]] PointF ToDp(const QPointF& p) const;
    [[nodiscard]] RectF ToDp(const QRect& r) const;
    [[nodiscard]] int QtPixels(float dp) const;
    void Activated();
    // Has the window system confirm it has taken the frames sent since the last
    // time; see paintEvent.
    void ConfirmSentFrames();
    // The window has the keyboard focus now, or has lost it.
    void FocusGained();
    void FocusLost();

    TForm& form_;
    const Scheduler& scheduler_;
    ScenePlanner& planner_;
    ScenePainter& painter_;
    PaintObserver* observer_;
    bool centredOnFrame_ = false;
    bool followsScreen_ = false;
    // The client area the form was designed with, in DP: what must fit.
    float designWidth_;
    float designHeight_;
    // The client area in DP: the design's, or what the user dragged it to.
    float boardWidth_;
    float boardHeight_;
    float fit_ = 1;
    // The form has had its activation, and the window has not lost the focus since: a
    // press on the inactive window runs the activation that the window manager has yet
    // to report, and that report then brings nothing new.
    bool active_ = false;
    // The form has had its first activation.
    bool activatedOnce_ = false;
    // Under X the focus is followed as the server reports it; elsewhere by Qt's
    // activation.
    std::unique_ptr<FocusWatch> focusWatch_;
    ScreenPlan screen_;
    // The changes of a handler are being painted: the screen's plan is the scene's.
    bool sending_ = false;
    // Of the changes being painted, what is drawn alone over the window's pixels.
    struct Overlay {
        std::size_t index = 0;  // in the screen's plan
        QRect box;
    };
    std::vector<Overlay> overlays_;
    // The first request of the batch UpdateChanges has yet to look at.
    std::optional<Nanos> batchStart_;
    std::optional<Nanos> firstChange_;
    // Frames go to the X server in shared memory: each is confirmed right after it.
    bool confirmsFrames_;
    // Sent to the window system in shared memory, not yet confirmed as taken.
    QRegion unconfirmed_;
    bool confirmPosted_ = false;
};

}  // namespace ui::qt
