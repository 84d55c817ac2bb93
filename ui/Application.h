#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Clock.h"
#include "Form.h"
#include "FormContext.h"
#include "Host.h"
#include "Random.h"
#include "Scheduler.h"
#include "TextMetrics.h"

namespace ui {

// The application object: seeds the random source, creates the windows and runs the
// event loop until the main window closes.
class TApplication {
public:
    // Starts the platform from the program's arguments.
    using HostFactory = std::unique_ptr<Host> (*)(int& argc, char** argv);

    // The real program: Initialize starts the platform with `createHost`. The seed is
    // the one PELORIN_SEED gives (see ParseSeed), or else the clock's.
    TApplication(int& argc, char** argv, HostFactory createHost);
    // A given clock and seed, and optionally a host; without one, nothing is shown and
    // Run returns at once. Tests and benchmarks drive the clock themselves.
    TApplication(const Clock& clock, std::uint64_t seed, std::unique_ptr<Host> host = nullptr);
    // The same, drawing from a given source, which must outlive the application: a
    // test that chooses the draws decides what the game does with them.
    TApplication(const Clock& clock, RandomSource& random, std::unique_ptr<Host> host = nullptr);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Constructs a window of type T, stores it in `form`; the first one becomes the
    // main window. The application owns it.
    template <class T>
    void CreateForm(T*& form) {
        auto created = std::make_unique<T>(Context());
        form = created.get();
        forms_.push_back(std::move(created));
        form->Loaded();
    }

    int Run();

    [[nodiscard]] TForm* MainForm() const {
        return forms_.empty() ? nullptr : forms_.front().get();
    }
    [[nodiscard]] Scheduler& GetScheduler() { return *scheduler_; }
    [[nodiscard]] TextMetrics& Metrics();
    [[nodiscard]] int Random(int range) { return random_->Next(range); }
    // What each window is made with. Valid once the platform has started.
    [[nodiscard]] FormContext Context() { return {*scheduler_, Metrics(), *random_}; }

private:
    int* argc_ = nullptr;
    char** argv_ = nullptr;
    HostFactory createHost_ = nullptr;
    // Seeded first of all, before the platform starts; none when a source is given.
    std::optional<TRandom> seeded_;
    RandomSource* random_ = nullptr;
    std::unique_ptr<Host> host_;
    const Clock* clock_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    PlainTextMetrics plainMetrics_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

}  // namespace ui
