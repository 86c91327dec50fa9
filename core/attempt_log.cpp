#include "core/attempt_log.h"

#include <algorithm>

namespace lc {
namespace {

bool InWindow(const AttemptLimit& limit, int64_t time, int64_t now) { return now - time < limit.windowMs; }

}  // namespace

std::vector<int64_t>* AttemptLog::Recent(const AttemptLimit& limit, const std::string& key, int64_t now) {
    const auto found = times_.find(key);
    if (found == times_.end()) return nullptr;
    std::vector<int64_t>& times = found->second;
    times.erase(times.begin(), std::find_if(times.begin(), times.end(),
                                            [&](int64_t time) { return InWindow(limit, time, now); }));
    return &times;
}

void AttemptLog::MakeRoom(const AttemptLimit& limit, int64_t now) {
    if (times_.size() < limit.maxKeys) return;
    std::erase_if(times_, [&](const auto& entry) {
        return entry.second.empty() || !InWindow(limit, entry.second.back(), now);
    });
    while (!times_.empty() && times_.size() >= limit.maxKeys) {
        const auto oldest = std::min_element(times_.begin(), times_.end(), [](const auto& a, const auto& b) {
            return a.second.back() < b.second.back();
        });
        times_.erase(oldest);
    }
}

bool AttemptLog::Exhausted(const AttemptLimit& limit, const std::string& key, int64_t now) {
    return Attempts(limit, key, now) >= limit.most;
}

int AttemptLog::Attempts(const AttemptLimit& limit, const std::string& key, int64_t now) {
    const std::vector<int64_t>* times = Recent(limit, key, now);
    return times ? static_cast<int>(times->size()) : 0;
}

std::optional<int64_t> AttemptLog::Newest(const std::string& key) const {
    const auto found = times_.find(key);
    if (found == times_.end() || found->second.empty()) return std::nullopt;
    return found->second.back();
}

void AttemptLog::Count(const AttemptLimit& limit, const std::string& key, int64_t now) {
    std::vector<int64_t>* times = Recent(limit, key, now);
    if (times == nullptr) {
        MakeRoom(limit, now);
        times = &times_[key];
    }
    times->push_back(now);
    const size_t keep = static_cast<size_t>(std::max(limit.most, 1));
    if (times->size() > keep) times->erase(times->begin(), times->end() - static_cast<std::ptrdiff_t>(keep));
}

bool AttemptLog::Take(const AttemptLimit& limit, const std::string& key, int64_t now) {
    if (Exhausted(limit, key, now)) return false;
    Count(limit, key, now);
    return true;
}

void AttemptLog::Withdraw(const std::string& key, int64_t at) {
    const auto found = times_.find(key);
    if (found == times_.end()) return;
    std::vector<int64_t>& times = found->second;
    const auto it = std::find(times.rbegin(), times.rend(), at);
    if (it != times.rend()) times.erase(std::next(it).base());
    if (times.empty()) times_.erase(found);
}

void AttemptLog::Forget(const std::string& key) { times_.erase(key); }

}  // namespace lc
