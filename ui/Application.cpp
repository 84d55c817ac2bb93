#include "Application.h"

#include <cstdlib>

namespace ui {

namespace {

// The seed the environment sets for a replay, or the clock's. Read here, in the
// layer, so that every host takes it the same way: the Windows program from the
// variables Wine or the shell passes, the page from those its script sets.
std::uint64_t RunSeed() {
    if (const auto given = ParseSeed(std::getenv(SeedVariable))) return *given;
    return TRandom::SeedFromClock();
}

}  // namespace

TApplication::TApplication(const Clock& clock, std::uint64_t seed, std::unique_ptr<Host> host)
    : seeded_(std::in_place, seed),
      random_(&*seeded_),
      host_(std::move(host)),
      clock_(&clock),
      scheduler_(std::make_unique<Scheduler>(clock)) {}

TApplication::TApplication(const Clock& clock, RandomSource& random, std::unique_ptr<Host> host)
    : random_(&random),
      host_(std::move(host)),
      clock_(&clock),
      scheduler_(std::make_unique<Scheduler>(clock)) {}

TApplication::TApplication(int& argc, char** argv, HostFactory createHost)
    : argc_(&argc),
      argv_(argv),
      createHost_(createHost),
      seeded_(std::in_place, RunSeed()),
      random_(&*seeded_) {}

void TApplication::Initialize() {
    if (scheduler_) return;
    host_ = createHost_(*argc_, argv_);
    clock_ = &host_->GetClock();
    scheduler_ = std::make_unique<Scheduler>(*clock_);
}

// Windows go first: their timers leave the scheduler before it is destroyed.
TApplication::~TApplication() {
    while (!forms_.empty()) forms_.pop_back();
}

TextMetrics& TApplication::Metrics() {
    if (host_) return host_->Metrics();
    return plainMetrics_;
}

int TApplication::Run() {
    TForm* main = MainForm();
    if (!host_ || !main) return 0;
    return host_->Run(*main, *scheduler_);
}

}  // namespace ui
