#pragma once

namespace bench {

// A long session on the virtual clock: every timer tick and pie step of every round
// runs, only the waiting is skipped.
struct LongPlayFigures {
    long rounds = 0;
    long blockRounds = 0;
    // Median processor time of one round: the first block of a fresh game, timed in
    // turns with the last block of the long one, ns.
    double firstBlockNs = 0;
    double lastBlockNs = 0;
    // Growth of the long game from the end of its first block to the start of its last.
    long residentGrowthKb = 0;
    long heapGrowthBytes = 0;
};

[[nodiscard]] LongPlayFigures PlayLong(long rounds, long blockRounds);

}  // namespace bench
