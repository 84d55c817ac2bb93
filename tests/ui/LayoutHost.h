#pragma once

#include "ui/Clock.h"
#include "ui/Host.h"
#include "ui/TextLayout.h"

// Lends a text layout to a window that is never shown, so that its labels fit their
// texts as a host's measure sees them.
class LayoutHost final : public ui::Host {
public:
    explicit LayoutHost(ui::TextLayout& layout) : layout_(layout) {}
    [[nodiscard]] const ui::Clock& GetClock() const override { return clock_; }
    [[nodiscard]] ui::TextMetrics& Metrics() override { return layout_; }
    int Run(ui::TForm&, ui::Scheduler&) override { return 0; }

private:
    ui::TextLayout& layout_;
    ui::SteadyClock clock_;
};
