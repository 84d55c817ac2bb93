#pragma once

#include <QApplication>
#include <memory>

#include "../Host.h"
#include "ScenePainter.h"

namespace ui::qt {

class FormWindow;

// Runs the scene in Qt 6 Widgets.
class QtHost final : public Host {
public:
    QtHost(int& argc, char** argv);
    ~QtHost() override;

    [[nodiscard]] const Clock& GetClock() const override { return clock_; }
    [[nodiscard]] TextMetrics& Metrics() override { return painter_; }
    int Run(TForm& mainForm, Scheduler& scheduler) override;

    [[nodiscard]] ScenePainter& Painter() { return painter_; }

    // Settings every Qt host process needs before its application object exists.
    static void PrepareProcess();

private:
    SteadyClock clock_;
    std::unique_ptr<QApplication> app_;
    ScenePainter painter_;
};

}  // namespace ui::qt
