#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <vector>

#include "ui/Random.h"

// Draws lined up by a test, handed out in order. Asking for a draw when none is
// queued, or getting one outside the range asked for, fails the test.
class ScriptedRandom final : public ui::RandomSource {
public:
    void Queue(int draw) { draws_.push_back(draw); }

    [[nodiscard]] int Next(int range) override {
        ranges_.push_back(range);
        if (draws_.empty()) {
            ADD_FAILURE() << "a draw in [0, " << range << ") was asked for, none was queued";
            return 0;
        }
        const int draw = draws_.front();
        draws_.pop_front();
        EXPECT_TRUE(draw >= 0 && draw < range) << draw << " was queued for [0, " << range << ")";
        return draw;
    }

    [[nodiscard]] std::size_t Pending() const { return draws_.size(); }
    // The range of every draw asked for so far, in order.
    [[nodiscard]] const std::vector<int>& Ranges() const { return ranges_; }

private:
    std::deque<int> draws_;
    std::vector<int> ranges_;
};
