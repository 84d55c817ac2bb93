#pragma once

#include <cstdint>

#include "Component.h"
#include "Control.h"
#include "Scheduler.h"

namespace ui {

// Calls OnTimer every Interval milliseconds while enabled. Enabling it, or changing
// its interval while enabled, starts the count afresh from that moment. An interval
// of 0 never fires.
class TTimer final : public TComponent, private Scheduled {
public:
    using TComponent::TComponent;
    ~TTimer() override;

    [[nodiscard]] std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t ms);
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

    // The instant the next tick is due, if any.
    [[nodiscard]] std::optional<Nanos> NextTick() const { return Due(); }

private:
    [[nodiscard]] std::optional<Nanos> Due() const override;
    void Fire(Nanos due, Nanos now) override;
    [[nodiscard]] int Rank() const override { return 1; }
    void Restart();
    [[nodiscard]] Scheduler* GetScheduler();

    std::uint32_t interval_ = 1000;
    bool enabled_ = false;
    std::optional<Nanos> due_;
};

}  // namespace ui
