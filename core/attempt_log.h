#pragma once
// Recent attempts per key (an address, a nickname, a player), for the server's rules of the
// form "at most n within a window". Memory stays bounded: a key keeps only its n newest times,
// and once the log tracks its most keys a new key makes room by forgetting the key whose last
// attempt is the oldest. A full log never refuses on its own: a flood of keys costs only the
// memory of what it forgets.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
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
    // True when key has made limit.most attempts within the window that ends at now.
    bool Exhausted(const AttemptLimit& limit, const std::string& key, int64_t now);
    // Records one attempt of key at now.
    void Count(const AttemptLimit& limit, const std::string& key, int64_t now);
    // Counts the attempt unless key is exhausted: true when it may go ahead.
    bool Take(const AttemptLimit& limit, const std::string& key, int64_t now);
    // Takes back one attempt of key counted at `at` (an attempt that turned out to be no
    // failure); nothing when none is kept.
    void Withdraw(const std::string& key, int64_t at);
    // Attempts of key within the window that ends at now (at most limit.most), and the time of
    // its newest one.
    int Attempts(const AttemptLimit& limit, const std::string& key, int64_t now);
    std::optional<int64_t> Newest(const std::string& key) const;
    void Forget(const std::string& key);
    size_t KeyCount() const { return times_.size(); }

    bool operator==(const AttemptLog&) const = default;

private:
    // The key's times within the window, older ones dropped; nullptr when it is not tracked.
    std::vector<int64_t>* Recent(const AttemptLimit& limit, const std::string& key, int64_t now);
    // Room for one more key: keys whose times have all left the window go, and when that is not
    // enough, the key whose newest attempt is the oldest.
    void MakeRoom(const AttemptLimit& limit, int64_t now);

    std::map<std::string, std::vector<int64_t>> times_;  // oldest first
};

}  // namespace lc
