#include "FormWindow.h"

#include <QBackingStore>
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
#include "StyleMetrics.h"

namespace ui::qt {

namespace {

// What float arithmetic may leave a whole number short by.
constexpr float roundingAllowance = 0.01F;

// Posted by the first repaint request of a handler, and seen once the handler has
// returned.
const QEvent::Type changesEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
// Posted by a paint, and seen once its frame has gone to the window system.
const QEvent::Type sentEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Whether frames go to the X server through shared memory: the backing store the
// early confirmation (see FormWindow::paintEvent) is made for.
bool SharesFramesWithX() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM");
}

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
      observer_(observer),
      designWidth_(form.ClientWidth()),
      designHeight_(form.ClientHeight()),
      boardWidth_(designWidth_),
      boardHeight_(designHeight_),
      confirmsFrames_(SharesFramesWithX()) {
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
    if (!screen_.Request(area)) return;
    if (observer_) batchStart_ = scheduler_.Now();
    QCoreApplication::postEvent(this, new QEvent(changesEvent), Qt::HighEventPriority);
}

QRect FormWindow::QtRect(const RectF& area) const {
    const QRectF r(area.Left * fit_, area.Top * fit_, area.Width * fit_, area.Height * fit_);
    // One more pixel around for the antialiased rim of a shrunk scene.
    return r.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void FormWindow::UpdateChanges() {
    const RectF client{0, 0, form_.ClientWidth(), form_.ClientHeight()};
    const auto deviceScale = static_cast<float>(devicePixelRatioF()) * fit_;
    // Two of Qt's pixels: each box is rounded out and given a rim of one.
    const float clearance = 2 / fit_;
    const ScreenChanges changes =
        screen_.Changes(planner_.Plan(form_, client, StyleMetrics(this, deviceScale)), clearance);
    const std::optional<Nanos> batch = std::exchange(batchStart_, std::nullopt);
    if (changes.Areas.empty() && changes.Overlays.empty()) return;
    if (!firstChange_) firstChange_ = batch;
    QRegion region;
    for (const RectF& area : changes.Areas) region += QtRect(area);
    const PaintPlan& shown = *screen_.Shown();
    for (const std::size_t index : changes.Overlays) {
        const QRect box = QtRect(PaintedBounds(shown.Primitives[index]));
        // Drawn over pixels that no area's repaint touches, never over what one draws.
        if (region.intersects(box)) {
            region += box;
        } else {
            overlays_.push_back({index, box});
        }
    }
    for (const Overlay& overlay : overlays_) region += overlay.box;
    // Painted and sent now, while the handler's moment is still now: a deferred update
    // would wait its turn behind whatever else the event loop holds. The paint draws
    // from the plan just made rather than planning each part again.
    sending_ = true;
    repaint(region);
    sending_ = false;
    overlays_.clear();
}

void FormWindow::paintEvent(QPaintEvent* event) {
    const Nanos start = observer_ ? scheduler_.Now() : Nanos{0};
    // Windows activates a form it shows before it paints it. A window manager may give
    // the focus only after the first frame is out, which would then show for a moment
    // what the form's activation puts away; so the form has its first activation now,
    // and the focus, when it comes, finds it active.
    if (!activatedOnce_ && !sending_) {
        active_ = true;
        Activated();
    }
    const PaintPlan* sent = sending_ ? screen_.Shown() : nullptr;
    if (!sent) screen_.PaintedFromScene();
    // Drawn whole: all of the region but the overlays, unless Qt adds something else
    // that was due beside one.
    QRegion whole = event->region();
    std::vector<Overlay> overlays;
    if (sent) {
        QRegion others = whole;
        for (const Overlay& overlay : overlays_) others -= overlay.box;
        for (const Overlay& overlay : overlays_) {
            // All of its box asked for (as far as the window reaches), nothing else near.
            const bool asked = QRegion(overlay.box & rect()).subtracted(whole).isEmpty();
            if (asked && !others.intersects(overlay.box.adjusted(-1, -1, 1, 1))) {
                overlays.push_back(overlay);
                whole -= overlay.box;
            }
        }
    }
    QPainter painter(this);
    // Device pixels per DP as the painter sees them: the screen's ratio and the fit.
    const auto deviceScale = static_cast<float>(devicePixelRatioF()) * fit_;
    const StyleMetrics metrics(this, deviceScale);
    // Each rectangle of the region on its own, planned for itself and clipped to
    // itself: under a clip of several rectangles Qt fills and blends span by span,
    // while a single rectangle keeps its fast paths, and the space between two
    // changes far apart (the cue's label and the pie) is neither planned nor drawn.
    for (const QRect& part : whole) {
        painter.resetTransform();
        painter.setClipRect(part);
        // The scene is planned in DP; a window shrunk to fit its screen draws it smaller.
        painter.scale(fit_, fit_);
        if (sent) {
            painter_.Paint(painter, *sent, ToDp(part), this);
        } else {
            painter_.Paint(painter, planner_.Plan(form_, ToDp(part), metrics), this);
        }
    }
    // Over what the window shows, which is what the plan draws beneath them.
    if (sent) {
        for (const Overlay& overlay : overlays) {
            painter.resetTransform();
            painter.setClipRect(overlay.box);
            painter.scale(fit_, fit_);
            painter_.Paint(painter, sent->Primitives[overlay.index], this);
        }
    }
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
    if (observer_) {
        painter.end();
        PaintReport report{.bounds = ToDp(event->rect()),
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
void FormWindow::keyPressEvent(QKeyEvent* event) {
    form_.KeyDown(ToKey(event->key()), event->isAutoRepeat());
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
    form_.KeyUp(ToKey(event->key()), event->isAutoRepeat());
}

bool FormWindow::focusNextPrevChild(bool /*next*/) { return false; }

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The board keeps the size in DP it has, whatever the factor; only a size that is
    // not ours (the user's drag) sets a new one.
    if (width() != QtPixels(boardWidth_)) boardWidth_ = static_cast<float>(width()) / fit_;
    if (height() != QtPixels(boardHeight_)) boardHeight_ = static_cast<float>(height()) / fit_;
    form_.SetClientSize(boardWidth_, boardHeight_);
    UpdateOuterWidth();
}

PointF FormWindow::ToDp(const QPointF& p) const {
    return {static_cast<float>(p.x()) / fit_, static_cast<float>(p.y()) / fit_};
}

RectF FormWindow::ToDp(const QRect& r) const {
    return {static_cast<float>(r.x()) / fit_, static_cast<float>(r.y()) / fit_,
            static_cast<float>(r.width()) / fit_, static_cast<float>(r.height()) / fit_};
}

// The frame's width in device pixels at the scale the scene is drawn with.
void FormWindow::UpdateOuterWidth() {
    const qreal s = devicePixelRatioF();
    const auto pixels = static_cast<int>(std::lround(frameGeometry().width() * s));
    form_.SetOuterWidth(OuterWidthDp(pixels, static_cast<float>(s) * fit_));
}

// Qt's own pixels, times its ratio, are the screen's. The window manager's frame
// reaches Qt rounded to Qt's pixels: at any ratio but 1 a margin may be up to half of
// one larger than Qt says.
void FormWindow::FitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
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
    const float f =
        ui::FitFactor(static_cast<float>(work.width()) * s, static_cast<float>(work.height()) * s,
                      s, edges, designWidth_, designHeight_);
    if (f == fit_) return;
    fit_ = f;
    resize(QtPixels(boardWidth_), QtPixels(boardHeight_));
    // The same size in Qt's pixels does not call resizeEvent: the form learns it here.
    form_.SetClientSize(boardWidth_, boardHeight_);
    UpdateOuterWidth();
    update();
}

void FormWindow::PreparePictures() {
    const auto deviceScale = static_cast<float>(devicePixelRatioF()) * fit_;
    const RectF client{0, 0, form_.ClientWidth(), form_.ClientHeight()};
    painter_.Prefetch(ScenePlanner::PlanPictures(form_, client, deviceScale),
                      devicePixelRatioF() * fit_);
}

// A length in DP in Qt's whole pixels at the fit factor, rounded down so that what was
// worked out to fit still fits.
int FormWindow::QtPixels(float dp) const {
    return static_cast<int>(std::floor(dp * fit_ + roundingAllowance));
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
}

void FormWindow::FocusLost() {
    active_ = false;
    // A press whose release goes to another window never becomes a click.
    form_.CancelMouse();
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
    if (type == changesEvent) {
        UpdateChanges();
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
