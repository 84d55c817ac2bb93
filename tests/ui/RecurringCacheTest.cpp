#include "ui/RecurringCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A value that counts how many of its kind are alive: nothing kept may leak, and
// nothing dropped may linger.
struct Counted {
    explicit Counted(std::shared_ptr<int> alive) : alive_(std::move(alive)) { ++*alive_; }
    Counted(Counted&& other) noexcept : alive_(std::move(other.alive_)) {}
    Counted& operator=(Counted&&) = delete;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() {
        if (alive_) --*alive_;
    }

private:
    std::shared_ptr<int> alive_;
};

using Cache = ui::RecurringCache<int, Counted>;

// Looks `key` up, making it on a miss; true when it had to be made.
bool Use(Cache& cache, int key, const std::shared_ptr<int>& alive) {
    if (cache.Find(key)) return false;
    cache.Insert(key, Counted(alive));
    return true;
}

// Rounds of a countdown: a few hundred frames, each drawn once, then the same full
// circle. The circle is made at the first two answers (the second time it is known to
// have come back) and found at every answer after; a cache of the most recent values
// alone would make it every time.
TEST(RecurringCache, KeepsWhatComesBackBetweenOneOffKeys) {
    auto alive = std::make_shared<int>(0);
    Cache cache(4, 2, 1024);
    constexpr int full = -1;
    std::vector<bool> made;
    for (int round = 0; round < 6; ++round) {
        for (int frame = 0; frame < 300; ++frame) {
            EXPECT_TRUE(Use(cache, round * 1000 + frame, alive));
        }
        made.push_back(Use(cache, full, alive));
    }
    EXPECT_EQ(made, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_LE(cache.Size(), 6U);
    EXPECT_EQ(*alive, static_cast<int>(cache.Size()));
}

TEST(RecurringCache, RemembersOnlyTheLastKeysMade) {
    struct Case {
        std::string name;
        std::size_t remembered;
        int between;  // one-off keys made between two comings of the recurring one
        std::vector<bool> made;
    };
    const Case cases[] = {
        {"gap within memory", 16, 15, {true, true, false, false}},
        {"gap just beyond memory", 16, 16, {true, true, true, true}},
        {"no memory", 0, 1, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alive = std::make_shared<int>(0);
        Cache cache(1, 1, c.remembered);
        constexpr int again = -1;
        int next = 0;
        std::vector<bool> made;
        for (std::size_t coming = 0; coming < c.made.size(); ++coming) {
            for (int i = 0; i < c.between; ++i) Use(cache, next++, alive);
            made.push_back(Use(cache, again, alive));
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(*alive, static_cast<int>(cache.Size()));
    }
}

// Within each kind the least recently used goes first, a find counting as a use.
TEST(RecurringCache, DropsTheLeastRecentlyUsedOfItsKind) {
    auto alive = std::make_shared<int>(0);
    Cache cache(2, 2, 64);
    Use(cache, 1, alive);
    Use(cache, 2, alive);
    ASSERT_NE(cache.Find(1), nullptr);
    Use(cache, 3, alive);  // 2 goes, not 1
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    // 2 comes back: kept apart, it pushes none of the one-off keys out.
    Use(cache, 2, alive);
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    EXPECT_NE(cache.Find(2), nullptr);
    EXPECT_EQ(*alive, 3);
}

}  // namespace
