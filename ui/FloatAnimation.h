#pragma once

#include <chrono>
#include <string>

#include "Component.h"
#include "Scheduler.h"

namespace ui {

// Drives a float property of its parent control linearly from StartValue to
// StopValue over Duration seconds. Progress comes from elapsed time on the clock, so
// a late frame never slows the animation down.
//
// Enabled follows a strict contract:
//  - setting it to the value it already has does nothing;
//  - true starts a run (if the parent is shown): the property jumps to StartValue,
//    then moves to StopValue; at the end the run stops and the flag stays true;
//  - false during a run stops it with the property at StopValue; false after the
//    run ended only clears the flag.
class TFloatAnimation final : public TComponent, private Scheduled {
public:
    // Frames are requested at the usual display rate while the animation runs.
    static constexpr Nanos frameInterval{1'000'000'000 / 60};

    using TComponent::TComponent;
    ~TFloatAnimation() override;

    [[nodiscard]] const std::string& PropertyName() const { return propertyName_; }
    void SetPropertyName(std::string name) { propertyName_ = std::move(name); }
    [[nodiscard]] float StartValue() const { return startValue_; }
    void SetStartValue(float v) { startValue_ = v; }
    [[nodiscard]] float StopValue() const { return stopValue_; }
    void SetStopValue(float v) { stopValue_ = v; }
    // Seconds. A change during a run applies to the rest of that run.
    [[nodiscard]] float Duration() const { return duration_; }
    void SetDuration(float seconds);

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool Running() const { return running_; }

    // When the current run reaches StopValue, if one is under way.
    [[nodiscard]] std::optional<Nanos> EndTime() const;

private:
    [[nodiscard]] std::optional<Nanos> Due() const override;
    void Fire(Nanos due, Nanos now) override;
    [[nodiscard]] int Rank() const override { return 0; }

    void Start();
    void Finish();
    void Apply(float value);
    [[nodiscard]] Scheduler* GetScheduler();

    std::string propertyName_;
    float startValue_ = 0;
    float stopValue_ = 0;
    float duration_ = 0.2f;
    bool enabled_ = false;
    bool running_ = false;
    Nanos startTime_{0};
    Nanos nextFrame_{0};
};

}  // namespace ui
