#pragma once

#include "Clock.h"
#include "PaintObserver.h"
#include "Scheduler.h"
#include "TextMetrics.h"

namespace ui {

class TForm;

// A platform that shows windows and runs the event loop: Qt on Linux, Win32 on
// Windows. The scene model never sees its types.
class Host {
public:
    virtual ~Host() = default;
    [[nodiscard]] virtual const Clock& GetClock() const = 0;
    [[nodiscard]] virtual TextMetrics& Metrics() = 0;
    // Shows the main window and dispatches events until it is closed; returns the
    // process exit code.
    virtual int Run(TForm& mainForm, Scheduler& scheduler) = 0;

    // Told of every paint of the window Run shows; none by default, and then
    // measuring costs nothing. The observer must outlive Run.
    void SetPaintObserver(PaintObserver* observer) { paintObserver_ = observer; }
    [[nodiscard]] PaintObserver* GetPaintObserver() const { return paintObserver_; }

private:
    PaintObserver* paintObserver_ = nullptr;
};

}  // namespace ui
