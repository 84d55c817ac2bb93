// The platform of the start-up race's build of the program: the Qt host as the program
// links it, plus a report of the first paint. The program's own entry is compiled
// unchanged against it.

#include <QApplication>

#include "FirstPaint.h"
#include "ui/PlatformHost.h"
#include "ui/qt/FormWindow.h"
#include "ui/qt/QtHost.h"

namespace {

class FirstPaintHost final : public ui::Host {
public:
    FirstPaintHost(int& argc, char** argv) : qt_(argc, argv) {}

    [[nodiscard]] const ui::Clock& GetClock() const override { return qt_.GetClock(); }
    [[nodiscard]] ui::TextMetrics& Metrics() override { return qt_.Metrics(); }

    // As the Qt host runs the window, with an observer on its paints.
    int Run(ui::TForm& mainForm, ui::Scheduler& scheduler) override {
        ui::qt::FormWindow window(mainForm, scheduler, qt_.Planner(), qt_.Painter());
        bool reported = false;
        window.SetPaintObserver([&reported](const ui::qt::PaintRecord& record) {
            if (reported) return;
            reported = true;
            bench::ReportFirstPaintLater(record.end);
        });
        window.CenterOnWorkArea();
        window.show();
        return QApplication::exec();
    }

private:
    ui::qt::QtHost qt_;
};

}  // namespace

std::unique_ptr<ui::Host> ui::CreatePlatformHost(int& argc, char** argv) {
    return std::make_unique<FirstPaintHost>(argc, argv);
}
