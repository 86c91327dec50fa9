#pragma once
// Items that wait their turn by key: each key's items in the order they came, and the keys in
// turn, one item each. However many items one key has waiting, another key's first item waits
// behind at most one of them. Items may wait in several lanes, each taken from on its own; the
// keys keep one turn between the lanes, so a key that has just had its turn in one lane comes
// after the others in every lane.
#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace lc {

template <class T, size_t Lanes = 1>
class TurnQueue {
public:
    void Push(const std::string& key, T item, size_t lane = 0) {
        auto [found, fresh] = waiting_.try_emplace(key);
        found->second[lane].push_back(std::move(item));
        ++counts_[lane];
        if (fresh) turns_.push_back(key);
    }

    // The oldest item in the lane of the key whose turn comes first among those with items
    // there; nullopt when nothing waits in the lane.
    std::optional<T> Pop(size_t lane = 0) {
        if (counts_[lane] == 0) return std::nullopt;
        for (auto turn = turns_.begin(); turn != turns_.end(); ++turn) {
            const auto found = waiting_.find(*turn);
            std::deque<T>& items = found->second[lane];
            if (items.empty()) continue;
            T item = std::move(items.front());
            items.pop_front();
            --counts_[lane];
            std::string key = std::move(*turn);
            turns_.erase(turn);
            if (AllEmpty(found->second)) waiting_.erase(found);
            else turns_.push_back(std::move(key));
            return item;
        }
        return std::nullopt;
    }

    // The item Pop(lane) would take, left in place; nullptr when nothing waits in the lane.
    const T* Next(size_t lane = 0) const {
        if (counts_[lane] == 0) return nullptr;
        for (const std::string& key : turns_)
            if (const std::deque<T>& items = waiting_.at(key)[lane]; !items.empty()) return &items.front();
        return nullptr;
    }

    template <class Pred>
    bool Any(Pred pred) const {
        for (const auto& [key, lanes] : waiting_)
            for (const std::deque<T>& items : lanes)
                for (const T& item : items)
                    if (pred(item)) return true;
        return false;
    }

    // Takes out every item that pred picks, in any lane; how many.
    template <class Pred>
    size_t RemoveIf(Pred pred) {
        size_t removed = 0;
        for (auto found = waiting_.begin(); found != waiting_.end();) {
            for (size_t lane = 0; lane < Lanes; ++lane) {
                const size_t gone = std::erase_if(found->second[lane], pred);
                counts_[lane] -= gone;
                removed += gone;
            }
            if (!AllEmpty(found->second)) {
                ++found;
                continue;
            }
            std::erase(turns_, found->first);
            found = waiting_.erase(found);
        }
        return removed;
    }

    bool Empty(size_t lane) const { return counts_[lane] == 0; }
    size_t Count() const {
        size_t count = 0;
        for (const size_t inLane : counts_) count += inLane;
        return count;
    }

    bool operator==(const TurnQueue&) const = default;

private:
    using LaneItems = std::array<std::deque<T>, Lanes>;
    static bool AllEmpty(const LaneItems& lanes) {
        for (const std::deque<T>& items : lanes)
            if (!items.empty()) return false;
        return true;
    }

    std::map<std::string, LaneItems> waiting_;
    std::deque<std::string> turns_;  // the keys with items waiting, whose turn comes first first
    std::array<size_t, Lanes> counts_{};
};

}  // namespace lc
