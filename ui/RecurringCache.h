#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <utility>

namespace ui {

// A few values that cost something to make, kept by key. Most keys come once, one
// after another (the frames of an animation); a few come back, but only after many
// others (the pie full at every answer, a few hundred frames apart). A cache that keeps
// only the most recent values loses those to the one-off keys in between. This one also
// remembers which keys it made lately (by hash alone, so that is cheap), and keeps a
// value made for a second time apart, where one-off keys never push it out.
template <class Key, class Value, class Hash = std::hash<Key>>
class RecurringCache {
public:
    // At most `recent` one-off values and `recurring` values that came back; the
    // hashes of the last `remembered` keys made, which must span the gap between two
    // comings of a recurring key.
    RecurringCache(std::size_t recent, std::size_t recurring, std::size_t remembered)
        : recentLimit_(std::max<std::size_t>(recent, 1)),
          recurringLimit_(std::max<std::size_t>(recurring, 1)),
          rememberedLimit_(remembered) {}

    // The value kept for `key`, made the most recent of its kind; nullptr when none is.
    Value* Find(const Key& key) {
        for (List* list : {&recurring_, &recent_}) {
            const auto found = std::find_if(list->begin(), list->end(),
                                            [&](const Entry& e) { return e.first == key; });
            if (found != list->end()) {
                list->splice(list->begin(), *list, found);
                return &list->front().second;
            }
        }
        return nullptr;
    }

    // Keeps `value` for `key`, which Find did not have, and returns it; the oldest
    // value of its kind goes if there are too many.
    Value& Insert(Key key, Value value) {
        const std::size_t hash = Hash{}(key);
        const bool cameBack = std::find(made_.begin(), made_.end(), hash) != made_.end();
        if (rememberedLimit_ > 0) {
            if (made_.size() >= rememberedLimit_) made_.pop_front();
            made_.push_back(hash);
        }
        List& list = cameBack ? recurring_ : recent_;
        const std::size_t limit = cameBack ? recurringLimit_ : recentLimit_;
        while (list.size() >= limit) list.pop_back();
        list.emplace_front(std::move(key), std::move(value));
        return list.front().second;
    }

    [[nodiscard]] std::size_t Size() const { return recent_.size() + recurring_.size(); }

private:
    using Entry = std::pair<Key, Value>;
    using List = std::list<Entry>;

    std::size_t recentLimit_;
    std::size_t recurringLimit_;
    std::size_t rememberedLimit_;
    // The most recent first.
    List recent_;
    List recurring_;
    // Hashes of the keys made, the oldest first.
    std::deque<std::size_t> made_;
};

}  // namespace ui
