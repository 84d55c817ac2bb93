#include "QtHost.h"

#include <cstdio>
#include <cstdlib>

#include "FormWindow.h"

namespace ui::qt {

namespace {

// Qt aborts, dumping core, when it cannot reach a display. Starting without one is an
// ordinary condition for a desktop program: say so in one line and leave.
QtMessageHandler previousHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "prj_Pelorin: cannot open a display (%s)\n",
                     qPrintable(msg.section(QLatin1Char('\n'), 0, 0)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (previousHandler) previousHandler(type, context, msg);
}

}  // namespace

void QtHost::PrepareProcess() {
    // Scale by the monitor's real factor (1.5 stays 1.5) rather than a rounded one.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QtHost::QtHost(int& argc, char** argv) {
    PrepareProcess();
    previousHandler = qInstallMessageHandler(StartupMessageHandler);
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
}

QtHost::~QtHost() = default;

int QtHost::Run(TForm& mainForm, Scheduler& scheduler) {
    FormWindow window(mainForm, scheduler, painter_);
    window.CenterOnWorkArea();
    window.show();
    const int code = QApplication::exec();
    return code;
}

}  // namespace ui::qt
