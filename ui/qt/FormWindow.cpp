#include "FormWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <utility>

#include "../Geometry.h"
#include "StyleMetrics.h"

namespace ui::qt {

namespace {

PointF ToPoint(const QPointF& p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

Key ToKey(int key) {
    switch (key) {
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return Key::Tab;
        default:
            return Key::Other;
    }
}

}  // namespace

FormWindow::FormWindow(TForm& form, const Scheduler& scheduler, ScenePlanner& planner,
                       ScenePainter& painter, PaintObserver* observer)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(form),
      scheduler_(scheduler),
      planner_(planner),
      painter_(painter),
      observer_(observer) {
    setWindowTitle(QString::fromStdString(form.Caption()));
    // Every pixel is painted by the scene; Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(static_cast<int>(std::lround(form.ClientWidth())),
           static_cast<int>(std::lround(form.ClientHeight())));

    form_.SetSurface(this);
}

FormWindow::~FormWindow() { form_.SetSurface(nullptr); }

void FormWindow::Invalidate(const RectF& area) {
    if (observer_ && !firstChange_) firstChange_ = scheduler_.Now();
    const QRectF r(area.Left, area.Top, area.Width, area.Height);
    update(r.toAlignedRect());
}

void FormWindow::paintEvent(QPaintEvent* event) {
    const Nanos start = observer_ ? scheduler_.Now() : Nanos{0};
    QPainter painter(this);
    const QRect r = event->rect();
    painter.setClipRegion(event->region());
    const RectF dirty{static_cast<float>(r.x()), static_cast<float>(r.y()),
                      static_cast<float>(r.width()), static_cast<float>(r.height())};
    painter_.Paint(painter, planner_.Plan(form_, dirty, StyleMetrics(this)), this);
    if (observer_) {
        painter.end();
        PaintReport report{.bounds = dirty,
                           .firstChange = std::exchange(firstChange_, std::nullopt),
                           .start = start,
                           .end = scheduler_.Now()};
        for (const QRect& part : event->region()) {
            report.area += static_cast<double>(part.width()) * static_cast<double>(part.height());
        }
        observer_->Painted(report);
    }
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    // A click on an inactive window activates it, and the activation comes first: it
    // hides what the click may show. Under X the focus may come only after the press,
    // even after the whole click (a window manager that lets the click through, or Qt
    // asking for the focus as it takes the press), so the press runs the activation
    // itself and the late report is taken for this one.
    if (!isActiveWindow() && !activatedByPress_) {
        activatedByPress_ = true;
        Activated();
    }
    if (event->button() == Qt::LeftButton) form_.MouseDown(ToPoint(event->position()));
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.MouseUp(ToPoint(event->position()));
}

// A held key's repeats come marked, or (see QtHost) as presses of a key already down.
void FormWindow::keyPressEvent(QKeyEvent* event) {
    form_.KeyDown(ToKey(event->key()), event->isAutoRepeat());
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
    form_.KeyUp(ToKey(event->key()), event->isAutoRepeat());
}

bool FormWindow::focusNextPrevChild(bool /*next*/) { return false; }

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    form_.SetClientSize(static_cast<float>(width()), static_cast<float>(height()));
    UpdateOuterWidth();
}

void FormWindow::UpdateOuterWidth() { form_.SetOuterWidth(frameGeometry().width()); }

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        activatedByPress_ = false;
        // A press whose release goes to another window never becomes a click.
        form_.CancelMouse();
        return;
    }
    if (std::exchange(activatedByPress_, false)) {
        UpdateOuterWidth();
        return;
    }
    Activated();
}

void FormWindow::Activated() {
    UpdateOuterWidth();
    form_.Activate();
}

bool FormWindow::event(QEvent* event) {
    // The frame is only known once the window manager has framed the window; centre
    // again then, once, so that the frame and not just the client is in the middle.
    const auto type = event->type();
    if (!centredOnFrame_ && (type == QEvent::Move || type == QEvent::Expose ||
                             type == QEvent::WindowActivate || type == QEvent::UpdateRequest)) {
        if (isVisible() && frameGeometry().size() != geometry().size()) {
            centredOnFrame_ = true;
            CenterOnWorkArea();
        }
    }
    if (type == QEvent::Move) UpdateOuterWidth();
    return QWidget::event(event);
}

void FormWindow::CenterOnWorkArea() {
    const QScreen* s = screen();
    if (!s) return;
    const QRect work = s->availableGeometry();
    const QRect frame = frameGeometry();
    const PointF at =
        CentredFramePosition({static_cast<float>(work.x()), static_cast<float>(work.y()),
                              static_cast<float>(work.width()), static_cast<float>(work.height())},
                             static_cast<float>(frame.width()), static_cast<float>(frame.height()));
    // QWidget::move places a top-level window's frame, not its client area.
    move(static_cast<int>(std::floor(at.X)), static_cast<int>(std::floor(at.Y)));
}

}  // namespace ui::qt
