#pragma once
// Items that wait their turn by key: each key's items in the order they came, and the keys in
// turn, one item each. However many items one key has waiting, another key's first item waits
// behind at most one of them.
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace lc {

template <class T>
class TurnQueue {
public:
    void Push(const std::string& key, T item) {
        auto [found, fresh] = waiting_.try_emplace(key);
        found->second.push_back(std::move(item));
        if (fresh) turns_.push_back(key);
    }

    // The oldest item of the key whose turn it is; nullopt when nothing waits.
    std::optional<T> Pop() {
        if (turns_.empty()) return std::nullopt;
        std::string key = std::move(turns_.front());
        turns_.pop_front();
        const auto found = waiting_.find(key);
        T item = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty()) waiting_.erase(found);
        else turns_.push_back(std::move(key));
        return item;
    }

    template <class Pred>
    bool Any(Pred pred) const {
        for (const auto& [key, items] : waiting_)
            for (const T& item : items)
                if (pred(item)) return true;
        return false;
    }

    size_t Count() const {
        size_t count = 0;
        for (const auto& [key, items] : waiting_) count += items.size();
        return count;
    }

    bool operator==(const TurnQueue&) const = default;

private:
    std::map<std::string, std::deque<T>> waiting_;
    std::deque<std::string> turns_;  // the keys with items waiting, whose turn comes first first
};

}  // namespace lc
