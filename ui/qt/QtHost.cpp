#include "QtHost.h"

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "../WakeUp.h"
#include "FormWindow.h"
#include "WakeUpTimer.h"

#ifdef PELORIN_X11
#include <QGuiApplication>
// Xlib's macros clash with Qt's names: after every Qt header.
#include <X11/XKBlib.h>
#endif

namespace ui::qt {

namespace {

// Qt aborts, dumping core, when it cannot reach a display, after a few lines of its own
// diagnostics. Starting without one is an ordinary condition for a desktop program: say
// so in one line and leave. What Qt says while it starts is held back until it is known
// to have started, and then passed on as usual.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

struct StartupLog {
    QtMessageHandler previous = nullptr;
    QByteArray program;
    QList<HeldMessage> held;
};

// Qt reports through a plain function, so the log of the start under way lives here,
// for as long as the application object takes to construct.
StartupLog* startupLog = nullptr;

QByteArray ProgramName(char** argv) {
    const QByteArray path = argv && argv[0] ? QByteArray(argv[0]) : QByteArray("prj_Pelorin");
    return path.mid(path.lastIndexOf('/') + 1);
}

// Why no display could be opened, as far as the environment tells.
QByteArray Reason() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) {
        return "the Qt platform \"" + platform + "\" did not start";
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return "DISPLAY is not set";
    return "could not connect to the X display \"" + display + "\"";
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", startupLog->program.constData(),
                     Reason().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    startupLog->held.append(
        {type, context.file, context.function, context.category, context.line, msg});
}

// A context field Qt left out stays left out, rather than becoming an empty string.
const char* OrNull(const QByteArray& s) { return s.isNull() ? nullptr : s.constData(); }

void PassOn(const StartupLog& log) {
    for (const HeldMessage& m : log.held) {
        const QMessageLogContext context(OrNull(m.file), m.line, OrNull(m.function),
                                         OrNull(m.category));
        if (log.previous) {
            log.previous(m.type, context, m.text);
        } else {
            qt_message_output(m.type, context, m.text);
        }
    }
}

// An X server repeats a held key as a release and a press, which Qt tells from a real
// release only when it finds both already read; now and then it does not, and a held
// key would press the button again and again. Asked, the server sends repeats as
// presses only, which the form takes as repeats of a key that is already down. Whether
// it does.
bool RepeatKeysAsPresses() {
#ifdef PELORIN_X11
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (Display* display = x11->display()) {
            Bool supported = False;
            return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
        }
    }
#endif
    return false;
}

}  // namespace

void QtHost::PrepareProcess() {
    // Scale by the monitor's real factor (1.5 stays 1.5) rather than a rounded one.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Frames go to the X server in shared memory, Qt's default. While every repaint
    // sent the whole board, waiting for the server to read one frame before painting
    // the next held the timers up; now that only what changed is sent (a pie frame is
    // 64 kB), shared memory puts the cue and the pie on screen sooner than the socket,
    // as the screen probe measures it (README, "Performance").
#ifdef __GLIBC__
    // Pictures pass through buffers of a few hundred kB while they are decoded and
    // shrunk. glibc raises its mmap threshold to the size of the first such buffer
    // freed, so the later ones land in the heap and leave holes there that stay
    // resident. A fixed threshold keeps every big buffer in its own mapping, given
    // back the moment it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

QtHost::QtHost(int& argc, char** argv, Faces faces) {
    PrepareProcess();
    StartupLog log{.program = ProgramName(argv)};
    startupLog = &log;
    log.previous = qInstallMessageHandler(StartupMessageHandler);
    app_ = std::make_unique<EventApplication>(argc, argv);
    qInstallMessageHandler(log.previous);
    startupLog = nullptr;
    PassOn(log);
    if (faces == Faces::WithEmbedded) FontResolver::AddEmbeddedFonts();
}

QtHost::~QtHost() = default;

bool EventApplication::notify(QObject* receiver, QEvent* event) {
    const bool handled = QApplication::notify(receiver, event);
    if (afterEvent_) afterEvent_();
    return handled;
}

int QtHost::Run(TForm& mainForm, Scheduler& scheduler) {
    // One precise wake-up for the scheduler's next deadline, re-armed after every
    // event. With nothing pending, nothing runs.
    WakeUp* wakeUp = nullptr;
    WakeUpTimer alarm([&wakeUp] { wakeUp->Rang(); });
    WakeUp wake(scheduler, alarm);
    wakeUp = &wake;
    const auto rearm = [&wake] { wake.Rearm(); };
    const bool repeatsArePresses = RepeatKeysAsPresses();
    FormWindow window(mainForm, scheduler, planner_, painter_, GetPaintObserver());
    window.SetRepeatsArePresses(repeatsArePresses);
    rearm();
    app_->SetAfterEvent(rearm);
    // The frame is not known before the window manager frames the window: fitted and
    // centred without it now, and again with it then.
    window.FitToScreen();
    window.PreparePictures();
    window.CenterOnWorkArea();
    window.show();
    // A window manager activates a window it maps; started alone in an X session the
    // window would never have the keyboard. Asking for the focus brings it either way;
    // the form has its first activation before its first paint (see
    // FormWindow::paintEvent), and the focus then finds it active.
    window.activateWindow();
    const int code = QApplication::exec();
    app_->SetAfterEvent(nullptr);
    return code;
}

}  // namespace ui::qt
