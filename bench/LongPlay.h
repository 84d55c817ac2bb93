#pragma once

namespace bench {

// A long session on the virtual clock: every timer tick and pie step of every round
// runs, only the waiting is skipped.
struct LongPlayFigures {
    long rounds = 0;
    long blockRounds = 0;
    // Median processor time of one round in the first and in the last block, ns.
    double firstBlockNs = 0;
    double lastBlockNs = 0;
    // Growth from the end of the first block to the end of the run.
    long residentGrowthKb = 0;
    long heapGrowthBytes = 0;
};

[[nodiscard]] LongPlayFigures PlayLong(long rounds, long blockRounds);

}  // namespace bench
