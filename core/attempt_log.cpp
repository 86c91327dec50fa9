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

bool AttemptLog::RoomForNewKey(const AttemptLimit& limit, int64_t now) {
    if (times_.size() < limit.maxKeys) return true;
    std::erase_if(times_, [&](const auto& entry) {
        return entry.second.empty() || !InWindow(limit, entry.second.back(), now);
    });
    return times_.size() < limit.maxKeys;
}

bool AttemptLog::Exhausted(const AttemptLimit& limit, const std::string& key, int64_t now) {
    if (const std::vector<int64_t>* times = Recent(limit, key, now))
        return static_cast<int>(times->size()) >= limit.most;
    return !RoomForNewKey(limit, now);
}

void AttemptLog::Count(const AttemptLimit& limit, const std::string& key, int64_t now) {
    std::vector<int64_t>* times = Recent(limit, key, now);
    if (times == nullptr) {
        if (!RoomForNewKey(limit, now)) return;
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

void AttemptLog::Forget(const std::string& key) { times_.erase(key); }

}  // namespace lc
