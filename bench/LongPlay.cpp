/*
 * Plays many rounds of the game back to back on a virtual clock and compares the early rounds with
 * the late ones. Each round is timed in the thread's processor time, from the press to the last
 * pending timer. Memory is read after the first block and again at the end, and the figures carry
 * the difference.
 */
#include "LongPlay.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "ProcessProbe.h"
#include "Stats.h"
#include "ufPelorin.h"
#include "ui/VirtualClock.h"

namespace bench {

LongPlayFigures PlayLong(long rounds, long blockRounds) {
    ui::VirtualClock clock;
    ui::TApplication app(clock, 1);
    TprjBrizzam* form = nullptr;
    app.CreateForm(form);
    form->SetOuterWidth(1016);
    form->Activate();
    ui::Scheduler& scheduler = app.GetScheduler();
    const ui::RectF button = form->btnStart->AbsoluteRect();
    const ui::PointF centre{button.Left + button.Width / 2, button.Top + button.Height / 2};

    // Halving keeps the two blocks from overlapping: 10 rounds with blocks of 8 give blocks of 5,
    // rounds 0 to 4 and 5 to 9.
    blockRounds = std::min(blockRounds, rounds / 2);
    // Sized up front: the samples must not count as growth.
    std::vector<double> firstBlock;
    std::vector<double> lastBlock;
    firstBlock.reserve(static_cast<std::size_t>(blockRounds));
    lastBlock.reserve(static_cast<std::size_t>(blockRounds));
    LongPlayFigures figures{.rounds = rounds, .blockRounds = blockRounds};
    long residentAfterFirst = 0;
    long heapAfterFirst = 0;

    for (long round = 0; round < rounds; ++round) {
        const auto start = ThreadCpuTime();
        form->MouseDown(centre);
        form->MouseUp(centre);
        // The round ends with its answer, when nothing is left pending.
        while (const auto due = scheduler.NextDeadline()) clock.AdvanceTo(*due, scheduler);
        const double ns = std::chrono::duration<double, std::nano>(ThreadCpuTime() - start).count();
        if (round < blockRounds) firstBlock.push_back(ns);
        if (round >= rounds - blockRounds) lastBlock.push_back(ns);
        // Taken only once the first block is over, so what the early rounds allocate once is left
        // out of the growth.
        if (round == blockRounds - 1) {
            residentAfterFirst = ResidentKb();
            heapAfterFirst = HeapInUse();
        }
    }
    figures.residentGrowthKb = ResidentKb() - residentAfterFirst;
    figures.heapGrowthBytes = HeapInUse() - heapAfterFirst;
    figures.firstBlockNs = Median(firstBlock);
    figures.lastBlockNs = Median(lastBlock);
    return figures;
}

}  // namespace bench
