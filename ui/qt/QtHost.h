#pragma once

#include <QApplication>
#include <functional>
#include <memory>

#include "../Host.h"
#include "../ScenePlanner.h"
#include "../TextLayout.h"
#include "FontResolver.h"
#include "ScenePainter.h"

namespace ui::qt {

// The application object, which sees every event Qt dispatches: the host looks at the
// scheduler after each one.
class EventApplication final : public QApplication {
public:
    EventApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    void SetAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void()> afterEvent_;
};

// Runs the scene in Qt 6 Widgets.
class QtHost final : public Host {
public:
    // Which faces the scene may be drawn in: those the program carries and the
    // installed ones, or (for tests of the fallbacks) the installed ones alone.
    enum class Faces { WithEmbedded, InstalledOnly };

    QtHost(int& argc, char** argv, Faces faces = Faces::WithEmbedded);
    ~QtHost() override;

    [[nodiscard]] const Clock& GetClock() const override { return clock_; }
    [[nodiscard]] TextMetrics& Metrics() override { return layout_; }
    int Run(TForm& mainForm, Scheduler& scheduler) override;

    [[nodiscard]] FontResolver& Fonts() { return fonts_; }
    [[nodiscard]] ScenePlanner& Planner() { return planner_; }
    [[nodiscard]] ScenePainter& Painter() { return painter_; }

    // Settings every Qt host process needs before its application object exists.
    static void PrepareProcess();

private:
    SteadyClock clock_;
    std::unique_ptr<EventApplication> app_;
    // Made after the application object: fonts need it.
    FontResolver fonts_;
    TextLayout layout_{fonts_};
    ScenePlanner planner_{layout_};
    ScenePainter painter_{fonts_};
};

}  // namespace ui::qt
