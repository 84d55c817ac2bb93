#include "FormWindow.h"

#include <QBackingStore>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <utility>
#include <vector>

#include "../Geometry.h"
#include "../Keys.h"
#include "../Presentation.h"
#include "StyleMetrics.h"

namespace ui::qt {

namespace {

// Posted by the first repaint request of a handler, and seen once the handler has
// returned.
const QEvent::Type presentEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
// Posted by a paint, and seen once its frame has gone to the window system.
const QEvent::Type sentEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Whether frames go to the X server through shared memory: the backing store the
// early confirmation (see FormWindow::paintEvent) is made for.
bool SharesFramesWithX() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM");
}

}  // namespace

FormWindow::FormWindow(TForm& form, const Scheduler& scheduler, ScenePlanner& planner,
                       ScenePainter& painter, PaintObserver* observer)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(form),
      painter_(painter),
      presenter_(form, scheduler, planner, *this, observer, true),
      confirmsFrames_(SharesFramesWithX()) {
    setWindowTitle(QString::fromStdString(form.Caption()));
    // Every pixel is painted by the scene; Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Qt's own pixels: Qt scales them to the screen's.
    presenter_.SetPixelsPerDp(1);
    resize(presenter_.BoardPixelsWide(), presenter_.BoardPixelsHigh());
    form_.OnPresentationKey = [this](Key key, bool shift) {
        ApplyPresentationKey(key, shift, *this);
    };
    accessibility_ = std::make_unique<FormAccessibility>(*this, form, presenter_);
    FormAccessibility::Install();
}

// Qt may still ask the window's interface while the widget is taken down: it finds no
// nodes by then.
FormWindow::~FormWindow() {
    form_.OnPresentationKey = nullptr;
    accessibility_.reset();
}

void FormWindow::PostPresent() {
    QCoreApplication::postEvent(this, new QEvent(presentEvent), Qt::HighEventPriority);
}

QRect FormWindow::ToQt(const DeviceRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

DeviceRect FormWindow::ToDevice(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void FormWindow::PaintFrame(const Frame& frame) {
    QRegion region;
    for (const DeviceRect& part : frame.Parts) region += ToQt(part);
    for (const Frame::Overlay& overlay : frame.Overlays) region += ToQt(overlay.Box);
    // Painted and sent now, while the handler's moment is still now: a deferred update
    // would wait its turn behind whatever else the event loop holds.
    frame_ = &frame;
    repaint(region);
    frame_ = nullptr;
}

void FormWindow::paintEvent(QPaintEvent* event) {
    const Nanos start = presenter_.PaintBegins();
    // Windows activates a form it shows before it paints it. A window manager may give
    // the focus only after the first frame is out, which would then show for a moment
    // what the form's activation puts away; so the form has its first activation now,
    // and the focus, when it comes, finds it active.
    if (!activatedOnce_ && !frame_) {
        active_ = true;
        Activated();
    }
    const Frame* frame = frame_;
    // Drawn whole: all of the region but the overlays, unless Qt adds something else
    // that was due beside one.
    QRegion whole = event->region();
    std::vector<const Frame::Overlay*> overlays;
    if (frame) {
        QRegion others = whole;
        for (const Frame::Overlay& overlay : frame->Overlays) others -= ToQt(overlay.Box);
        for (const Frame::Overlay& overlay : frame->Overlays) {
            const QRect box = ToQt(overlay.Box);
            // All of its box asked for (as far as the window reaches), nothing else near.
            const bool asked = QRegion(box & rect()).subtracted(whole).isEmpty();
            if (asked && !others.intersects(box.adjusted(-1, -1, 1, 1))) {
                overlays.push_back(&overlay);
                whole -= box;
            }
        }
    }
    QPainter painter(this);
    // On stage the scene covers the stage alone, the page's grey all round it.
    const bool onStage = presenter_.OnStage();
    const QRect stage = ToQt(presenter_.StageBox());
    const QPoint origin(presenter_.OriginX(), presenter_.OriginY());
    if (onStage) {
        const QColor surround = QColor::fromRgba(presentationSurround);
        for (const QRect& part : event->region() - stage) painter.fillRect(part, surround);
        whole &= stage;
    }
    const float fit = presenter_.Fit();
    // Device pixels per DP as the painter sees them: the screen's ratio and the fit.
    const StyleMetrics metrics(this, static_cast<float>(devicePixelRatioF()) * fit);
    // Each rectangle of the region on its own, clipped to itself: under a clip of
    // several rectangles Qt fills and blends span by span, while a single rectangle
    // keeps its fast paths, and the space between two changes far apart (the cue's
    // label and the pie) is not drawn.
    for (const QRect& part : whole) {
        painter.resetTransform();
        painter.setClipRect(part);
        painter.translate(origin);
        // The scene is planned in DP; a window shrunk to fit its screen draws it smaller.
        painter.scale(fit, fit);
        if (frame) {
            painter_.Paint(painter, *frame->Plan, ToDp(part), this);
        } else {
            painter_.Paint(painter, presenter_.PlanFromScene(ToDp(part), metrics), this);
        }
    }
    // Over what the window shows, which is what the plan draws beneath them.
    if (frame) {
        for (const Frame::Overlay* overlay : overlays) {
            painter.resetTransform();
            const QRect box = ToQt(overlay->Box);
            painter.setClipRect(onStage ? box & stage : box);
            painter.translate(origin);
            painter.scale(fit, fit);
            painter_.Paint(painter, frame->Plan->Primitives[overlay->Index], this);
        }
    }
    painter.end();
    // Qt's X backing store sends a frame in shared memory and, before it paints over
    // any of those pixels again, waits for the server to confirm it has read them: a
    // round trip, and one that waits behind whatever else keeps the server or this
    // process from running. Left to the next paint, that wait falls on the next cue or
    // answer at its deadline. Asked for as soon as the frame is out, it falls in the
    // idle time after it, where no one sees it.
    if (confirmsFrames_) {
        unconfirmed_ += event->region();
        if (!std::exchange(confirmPosted_, true)) {
            QCoreApplication::postEvent(this, new QEvent(sentEvent), Qt::LowEventPriority);
        }
    }
    std::vector<DeviceRect> parts;
    for (const QRect& part : event->region()) parts.push_back(ToDevice(part));
    presenter_.PaintEnded(start, parts);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    // A click on an inactive window activates it, and the activation comes first: it
    // hides what the click may show. Under X the focus may come only after the press,
    // even after the whole click (a window manager that lets the click through, or Qt
    // asking for the focus as it takes the press), so the press runs the activation
    // itself and the late report is taken for this one.
    if (!active_) {
        active_ = true;
        Activated();
    }
    if (event->button() == Qt::LeftButton) form_.MouseDown(ToDp(event->position()));
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.MouseUp(ToDp(event->position()));
}

// A held key's repeats come marked, or (see QtHost) as presses of a key already down.
// Qt marks as repeats a release and a press of one key at the same X time; once the
// server sends repeats as presses only, such a pair is a real one, the two presses of
// a remote's double-click, and the form tells repeats by the key being down already.
void FormWindow::keyPressEvent(QKeyEvent* event) {
    form_.KeyDown(KeyFromQtCode(event->key()), event->isAutoRepeat() && !repeatsArePresses_,
                  event->modifiers().testFlag(Qt::ShiftModifier));
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
    form_.KeyUp(KeyFromQtCode(event->key()), event->isAutoRepeat() && !repeatsArePresses_);
}

bool FormWindow::focusNextPrevChild(bool /*next*/) { return false; }

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (presenter_.OnStage()) PlaceStage();
    presenter_.ClientResized(width(), height());
    UpdateOuterWidth();
}

void FormWindow::PlaceStage() {
    const auto ratio = static_cast<float>(devicePixelRatioF());
    presenter_.ShowStage(static_cast<int>(std::lround(static_cast<float>(width()) * ratio)),
                         static_cast<int>(std::lround(static_cast<float>(height()) * ratio)),
                         ratio);
    // The surround as well as the stage: the window's pixels all change.
    update();
}

void FormWindow::EnterPresentation() {
    const QScreen* screen = this->screen();
    if (Presenting() || !screen) return;
    windowGeometry_ = geometry();
    windowFrameWidth_ = frameGeometry().width();
    const QRect whole = screen->geometry();
    // Placed at once for the screen the window is going to cover, and again (see
    // resizeEvent) on whatever size the window system then gives it.
    const auto ratio = static_cast<float>(devicePixelRatioF());
    presenter_.ShowStage(static_cast<int>(std::lround(static_cast<float>(whole.width()) * ratio)),
                         static_cast<int>(std::lround(static_cast<float>(whole.height()) * ratio)),
                         ratio);
    // With no window manager, nothing acts on the request for the full screen: the
    // window takes the screen's place itself first. A window manager then makes it
    // full screen as it does.
    setGeometry(whole);
    showFullScreen();
    update();
    // One activation, now that the form reports the stage's width: the cue steps are
    // worked out from it. A focus the window system reports on the way finds the form
    // active already.
    active_ = true;
    Activated();
}

void FormWindow::LeavePresentation() {
    if (!Presenting()) return;
    presenter_.EndStage();
    showNormal();
    setGeometry(windowGeometry_);
    // The frame comes back as the window manager draws it again, later; the form reads
    // the width it had, which is the one it will have.
    presenter_.FrameResized(windowFrameWidth_, static_cast<float>(devicePixelRatioF()));
    update();
    active_ = true;
    activatedOnce_ = true;
    form_.Activate();
}

PointF FormWindow::ToDp(const QPointF& p) const {
    return presenter_.ToDp(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

RectF FormWindow::ToDp(const QRect& r) const { return presenter_.ToDp(ToDevice(r)); }

void FormWindow::UpdateOuterWidth() {
    presenter_.FrameResized(frameGeometry().width(), static_cast<float>(devicePixelRatioF()));
}

// Qt's own pixels, times its ratio, are the screen's. The window manager's frame
// reaches Qt rounded to Qt's pixels: at any ratio but 1 a margin may be up to half of
// one larger than Qt says.
void FormWindow::FitToScreen() {
    const QScreen* screen = this->screen();
    // On stage the window covers the screen whatever its work area.
    if (!screen || presenter_.OnStage()) return;
    const auto s = static_cast<float>(devicePixelRatioF());
    const float slack = s == 1 ? 0 : s / 2;
    const QRect work = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    auto margin = [s, slack](int qtPixels) {
        return qtPixels > 0 ? static_cast<float>(qtPixels) * s + slack : 0;
    };
    const FrameEdges edges{margin(client.left() - frame.left()), margin(client.top() - frame.top()),
                           margin(frame.right() - client.right()),
                           margin(frame.bottom() - client.bottom())};
    const float f = presenter_.FitFor(static_cast<float>(work.width()) * s,
                                      static_cast<float>(work.height()) * s, s, edges);
    if (f == presenter_.Fit()) return;
    // The same size in Qt's pixels does not call resizeEvent: the form learns it here.
    presenter_.SetFit(f);
    resize(presenter_.BoardPixelsWide(), presenter_.BoardPixelsHigh());
    UpdateOuterWidth();
    update();
}

void FormWindow::PreparePictures() {
    const qreal ratio = devicePixelRatioF() * presenter_.Fit();
    const RectF client{0, 0, form_.ClientWidth(), form_.ClientHeight()};
    painter_.Prefetch(ScenePlanner::PlanPictures(form_, client, static_cast<float>(ratio)), ratio);
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!focusWatch_ && FocusWatch::Available()) {
        focusWatch_ =
            std::make_unique<FocusWatch>([this] { FocusGained(); }, [this] { FocusLost(); });
        focusWatch_->Watch(static_cast<unsigned>(winId()));
    }
    if (followsScreen_ || !windowHandle()) return;
    followsScreen_ = true;
    // On another screen, or with a panel added, the window may fit where it did not, or
    // no longer fit where it did.
    const auto follow = [this](QScreen* screen) {
        if (screen) {
            connect(screen, &QScreen::availableGeometryChanged, this, &FormWindow::FitToScreen,
                    Qt::UniqueConnection);
        }
    };
    connect(windowHandle(), &QWindow::screenChanged, this, [this, follow](QScreen* screen) {
        follow(screen);
        FitToScreen();
    });
    follow(screen());
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || focusWatch_) return;
    if (isActiveWindow()) {
        FocusGained();
    } else {
        FocusLost();
    }
}

void FormWindow::FocusGained() {
    if (std::exchange(active_, true)) {
        UpdateOuterWidth();
        return;
    }
    Activated();
    accessibility_->Refresh(active_);
}

void FormWindow::FocusLost() {
    active_ = false;
    // A press whose release goes to another window never becomes a click.
    form_.CancelMouse();
    accessibility_->Refresh(active_);
}

void FormWindow::Activated() {
    activatedOnce_ = true;
    UpdateOuterWidth();
    form_.Activate();
}

bool FormWindow::event(QEvent* event) {
    // The frame is only known once the window manager has framed the window; centre
    // again then, once, so that the frame and not just the client is in the middle.
    const auto type = event->type();
    if (type == presentEvent) {
        presenter_.Present(
            StyleMetrics(this, static_cast<float>(devicePixelRatioF()) * presenter_.Fit()));
        // After the paint, which waits for nothing of this.
        accessibility_->Refresh(active_);
        return true;
    }
    if (type == sentEvent) {
        confirmPosted_ = false;
        ConfirmSentFrames();
        return true;
    }
    if (!centredOnFrame_ && (type == QEvent::Move || type == QEvent::Expose ||
                             type == QEvent::WindowActivate || type == QEvent::UpdateRequest)) {
        if (isVisible() && frameGeometry().size() != geometry().size()) {
            centredOnFrame_ = true;
            FitToScreen();
            CenterOnWorkArea();
        }
    }
    if (type == QEvent::Move) UpdateOuterWidth();
    return QWidget::event(event);
}

// Beginning a paint of what was sent is what makes the backing store ask the server;
// on an opaque window a paint that ends unpainted changes no pixel and sends nothing.
void FormWindow::ConfirmSentFrames() {
    QBackingStore* store = backingStore();
    if (!store || unconfirmed_.isEmpty() || !isVisible() ||
        testAttribute(Qt::WA_TranslucentBackground)) {
        return;
    }
    store->beginPaint(unconfirmed_);
    store->endPaint();
    unconfirmed_ = QRegion();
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
