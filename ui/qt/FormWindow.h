#pragma once

#include <QRegion>
#include <QWidget>
#include <memory>

#include "../Form.h"
#include "../PaintObserver.h"
#include "../Presentation.h"
#include "../Presenter.h"
#include "../ScenePlanner.h"
#include "../Scheduler.h"
#include "FocusWatch.h"
#include "FormAccessible.h"
#include "ScenePainter.h"

namespace ui::qt {

// The top-level window that shows a form: paints the parts of its scene the presenter
// hands it, and feeds the form pointer input and activations.
class FormWindow final : public QWidget, private PaintSurface, private PresentationSurface {
public:
    FormWindow(TForm& form, const Scheduler& scheduler, ScenePlanner& planner,
               ScenePainter& painter, PaintObserver* observer = nullptr);
    ~FormWindow() override;

    // Places the frame in the middle of the screen's work area, but never so that the
    // title bar leaves it: a window larger than the work area stays movable.
    void CenterOnWorkArea();

    // How much the scene is shrunk so that the window fits its screen's work area; 1
    // where it fits as designed.
    [[nodiscard]] float FitFactor() const { return presenter_.Fit(); }
    // Works the fit factor out again for the screen the window is on, its work area
    // and the frame as it stands; resizes the client when the factor changed.
    void FitToScreen();
    // Has the pictures of the scene as it stands made ready for the screen's scale, on
    // another thread, while the window and its fonts are being set up.
    void PreparePictures();
    // The window system sends a held key's repeats as presses only, never with a release
    // between them: a release is always real.
    void SetRepeatsArePresses(bool on) { repeatsArePresses_ = on; }
    // Presentation: the whole stage on the whole of the window's screen, frameless, and
    // back to the window as it was.
    void EnterPresentation() override;
    void LeavePresentation() override;
    [[nodiscard]] bool Presenting() const override { return presenter_.OnStage(); }
    // What assistive technology is told of the window; nothing once it is going.
    [[nodiscard]] FormAccessibility* Accessibility() const { return accessibility_.get(); }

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
    void PostPresent() override;
    void PaintFrame(const Frame& frame) override;
    void UpdateOuterWidth();
    [[nodiscard]] PointF ToDp(const QPointF& p) const;
    [[nodiscard]] RectF ToDp(const QRect& r) const;
    [[nodiscard]] static QRect ToQt(const DeviceRect& r);
    [[nodiscard]] static DeviceRect ToDevice(const QRect& r);
    void Activated();
    // Has the window system confirm it has taken the frames sent since the last
    // time; see paintEvent.
    void ConfirmSentFrames();
    // The window has the keyboard focus now, or has lost it.
    void FocusGained();
    void FocusLost();
    // The stage placed on the window as it stands now, on stage.
    void PlaceStage();

    TForm& form_;
    ScenePainter& painter_;
    Presenter presenter_;
    bool centredOnFrame_ = false;
    bool followsScreen_ = false;
    // The form has had its activation, and the window has not lost the focus since: a
    // press on the inactive window runs the activation that the window manager has yet
    // to report, and that report then brings nothing new.
    bool active_ = false;
    // The form has had its first activation.
    bool activatedOnce_ = false;
    // Under X the focus is followed as the server reports it; elsewhere by Qt's
    // activation.
    std::unique_ptr<FocusWatch> focusWatch_;
    // The frame the presenter hands over, while it is painted.
    const Frame* frame_ = nullptr;
    // Frames go to the X server in shared memory: each is confirmed right after it.
    bool confirmsFrames_;
    // Sent to the window system in shared memory, not yet confirmed as taken.
    QRegion unconfirmed_;
    bool confirmPosted_ = false;
    bool repeatsArePresses_ = false;
    // The window as presentation found it: the client's place and size, and the
    // frame's outer width, which the form reads again the moment it is back.
    QRect windowGeometry_;
    int windowFrameWidth_ = 0;
    std::unique_ptr<FormAccessibility> accessibility_;
};

}  // namespace ui::qt
