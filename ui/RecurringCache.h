#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace ui {

// A few values that cost something to make, kept by key: the one cache policy of every
// painter. Most keys come once, one after another (the frames of an animation); a few
// come back, but only after many others (the pie full at every answer, a few hundred
// frames apart). A cache that keeps only the most recent values loses those to the
// one-off keys in between. This one also remembers which keys it made lately (by hash
// alone, so that is cheap), and keeps a value made for a second time apart, where
// one-off keys never push it out. Remembering none, it keeps the most recently used.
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
    // The `kept` values used most recently.
    explicit RecurringCache(std::size_t kept)
        : recentLimit_(std::max<std::size_t>(kept, 1)), recurringLimit_(1), rememberedLimit_(0) {}
    // The index points into the lists: moved with them, never copied.
    RecurringCache(RecurringCache&&) noexcept = default;
    RecurringCache& operator=(RecurringCache&&) noexcept = default;
    RecurringCache(const RecurringCache&) = delete;
    RecurringCache& operator=(const RecurringCache&) = delete;
    ~RecurringCache() = default;

    // The value kept for `key`, made the most recent of its kind; nullptr when none is.
    Value* Find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        const auto entry = found->second;
        List& list = entry->recurring ? recurring_ : recent_;
        list.splice(list.begin(), list, entry);
        return &entry->value;
    }

    // Keeps `value` for `key`, which Find did not have, and returns it; the oldest
    // value of its kind goes if there are too many.
    Value& Insert(Key key, Value value) {
        bool cameBack = false;
        if (rememberedLimit_ > 0) {
            const std::size_t hash = Hash{}(key);
            cameBack = std::find(made_.begin(), made_.end(), hash) != made_.end();
            if (made_.size() >= rememberedLimit_) made_.pop_front();
            made_.push_back(hash);
        }
        List& list = cameBack ? recurring_ : recent_;
        const std::size_t limit = cameBack ? recurringLimit_ : recentLimit_;
        while (list.size() >= limit) {
            index_.erase(list.back().key);
            list.pop_back();
        }
        list.push_front({std::move(key), std::move(value), cameBack});
        index_.emplace(list.front().key, list.begin());
        return list.front().value;
    }

    [[nodiscard]] std::size_t Size() const { return recent_.size() + recurring_.size(); }

    void Clear() {
        index_.clear();
        recent_.clear();
        recurring_.clear();
        made_.clear();
    }

private:
    struct Entry {
        Key key;
        Value value;
        bool recurring = false;
    };
    using List = std::list<Entry>;

    std::size_t recentLimit_;
    std::size_t recurringLimit_;
    std::size_t rememberedLimit_;
    // The most recent first.
    List recent_;
    List recurring_;
    // Where each kept key's entry is, in either list.
    std::unordered_map<Key, typename List::iterator, Hash> index_;
    // Hashes of the keys made, the oldest first.
    std::deque<std::size_t> made_;
};

}  // namespace ui
