// The platform of the start-up race's build of the program: the Qt host as the program
// links it, with an observer that reports the first paint. The program's own entry is
// compiled unchanged against it.

#include "FirstPaint.h"
#include "ui/PaintObserver.h"
#include "ui/PlatformHost.h"
#include "ui/qt/QtHost.h"

namespace {

class FirstPaintReport final : public ui::PaintObserver {
public:
    void Painted(const ui::PaintReport& report) override {
        if (reported_) return;
        reported_ = true;
        bench::ReportFirstPaintLater(report.end);
    }

private:
    bool reported_ = false;
};

}  // namespace

std::unique_ptr<ui::Host> ui::CreatePlatformHost(int& argc, char** argv) {
    // Lives as long as the process: the host reports to it until its window closes.
    static FirstPaintReport firstPaint;
    auto host = std::make_unique<qt::QtHost>(argc, argv);
    host->SetPaintObserver(&firstPaint);
    return host;
}
