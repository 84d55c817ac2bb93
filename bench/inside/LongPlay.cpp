#include "LongPlay.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ProcessProbe.h"
#include "Stats.h"
#include "ufPelorin.h"
#include "ui/Application.h"
#include "ui/VirtualClock.h"

namespace bench {

namespace {

// The game's window on a virtual clock of its own, as the program starts it.
class VirtualGame {
public:
    VirtualGame() : app_(clock_, 1) {
        app_.CreateForm(form_);
        form_->SetOuterWidth(1016);
        form_->Activate();
        const ui::RectF button = form_->btnStart->AbsoluteRect();
        centre_ = {button.Left + button.Width / 2, button.Top + button.Height / 2};
    }

    // Presses Start and runs every tick and pie step until the answer, when nothing is
    // left pending; the processor time it took, ns.
    double PlayRound() {
        const auto start = ThreadCpuTime();
        form_->MouseDown(centre_);
        form_->MouseUp(centre_);
        ui::Scheduler& scheduler = app_.GetScheduler();
        while (const auto due = scheduler.NextDeadline()) clock_.AdvanceTo(*due, scheduler);
        return std::chrono::duration<double, std::nano>(ThreadCpuTime() - start).count();
    }

private:
    ui::VirtualClock clock_;
    ui::TApplication app_;
    TprjBrizzam* form_ = nullptr;
    ui::PointF centre_;
};

}  // namespace

LongPlayFigures PlayLong(long rounds, long blockRounds) {
    blockRounds = std::min(blockRounds, rounds / 2);
    LongPlayFigures figures{.rounds = rounds, .blockRounds = blockRounds};
    // Sized up front: the samples must not count as growth.
    std::vector<double> firstBlock;
    std::vector<double> lastBlock;
    firstBlock.reserve(static_cast<std::size_t>(blockRounds));
    lastBlock.reserve(static_cast<std::size_t>(blockRounds));

    VirtualGame game;
    for (long round = 0; round < blockRounds; ++round) (void)game.PlayRound();
    const long residentAfterFirst = ResidentKb();
    const long heapAfterFirst = HeapInUse();
    for (long round = blockRounds; round < rounds - blockRounds; ++round) (void)game.PlayRound();
    // Read before a second game exists: the allocator keeps some of what that one frees
    // at hand, which would read as growth.
    figures.residentGrowthKb = ResidentKb() - residentAfterFirst;
    figures.heapGrowthBytes = HeapInUse() - heapAfterFirst;

    // The last rounds are timed in turns with the first rounds of a fresh game, so
    // that both blocks meet the same load on a shared machine.
    {
        auto fresh = std::make_unique<VirtualGame>();
        for (long round = 0; round < blockRounds; ++round) {
            lastBlock.push_back(game.PlayRound());
            firstBlock.push_back(fresh->PlayRound());
        }
    }
    figures.firstBlockNs = Median(firstBlock);
    figures.lastBlockNs = Median(lastBlock);
    return figures;
}

}  // namespace bench
