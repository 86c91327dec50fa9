#pragma once
// Recent attempts per key (an address, a nickname, a player), for the server's rules of the
// form "at most n within a window". Memory stays bounded: a key keeps only its n newest times,
// and once the log tracks its most keys a new key is refused rather than let through, so that a
// flood of keys cannot open a rule.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lc {

struct AttemptLimit {
    int most = 1;           // attempts allowed within one window
    int64_t windowMs = 0;
    size_t maxKeys = 4096;  // keys tracked at once
};

class AttemptLog {
public:
    // True when key has made limit.most attempts within the window that ends at now, or when key
    // is not tracked and there is no room left for it.
    bool Exhausted(const AttemptLimit& limit, const std::string& key, int64_t now);
    // Records one attempt of key at now (nothing when there is no room for a new key).
    void Count(const AttemptLimit& limit, const std::string& key, int64_t now);
    // Counts the attempt unless key is exhausted: true when it may go ahead.
    bool Take(const AttemptLimit& limit, const std::string& key, int64_t now);
    void Forget(const std::string& key);
    size_t KeyCount() const { return times_.size(); }

    bool operator==(const AttemptLog&) const = default;

private:
    // The key's times within the window, older ones dropped; nullptr when it is not tracked.
    std::vector<int64_t>* Recent(const AttemptLimit& limit, const std::string& key, int64_t now);
    // Whether a new key fits, after dropping the keys whose times have all left the window.
    bool RoomForNewKey(const AttemptLimit& limit, int64_t now);

    std::map<std::string, std::vector<int64_t>> times_;  // oldest first
};

}  // namespace lc
