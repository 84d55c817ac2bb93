// The application object as the real program starts it. Kept apart so that tests,
// which bring their own clock and no platform, do not link a host.

#include "Application.h"

namespace ui {

TApplication::TApplication(int& argc, char** argv)
    : argc_(&argc),
      argv_(argv),
      seeded_(std::in_place, TRandom::SeedFromClock()),
      random_(&*seeded_) {}

void TApplication::Initialize() {
    if (scheduler_) return;
    host_ = CreatePlatformHost(*argc_, argv_);
    clock_ = &host_->GetClock();
    scheduler_ = std::make_unique<Scheduler>(*clock_);
}

}  // namespace ui
