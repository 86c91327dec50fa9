/*
 * Hashes and checks player passwords in libsodium's Argon2id string form, after a one-time library
 * init; a process-wide semaphore of three slots caps how many hash or verify calls run at once,
 * each call holding its slot only for its own duration.
 */
#include "server/admission/password_hash.h"

#include <sodium.h>

#include <algorithm>
#include <semaphore>

#include "platform/text.h"

namespace lc {
namespace {

constexpr size_t kMaxPasswordBytes = 10;

// Each hash holds its memory limit (64 MiB) while it runs: at most three at once.
std::counting_semaphore<3>& HashSlots() {
    static std::counting_semaphore<3> slots(3);
    return slots;
}

// Holds one semaphore slot from construction to destruction, so the slot comes back on every
// return path of the call that holds it.
class HashSlot {
public:
    HashSlot() { HashSlots().acquire(); }
    ~HashSlot() { HashSlots().release(); }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;
};

// sodium_init runs once, on the first call; if it fails, every later hash comes back empty and
// every check is false.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

bool IsUsablePassword(std::string_view password) {
    if (password.empty() || password.size() > kMaxPasswordBytes) return false;
    if (password.front() == ' ' || password.back() == ' ') return false;
    return std::none_of(password.begin(), password.end(), IsControlByte);
}

std::string HashPassword(std::string_view password) {
    if (!SodiumReady()) return {};
    char hash[crypto_pwhash_STRBYTES];
    HashSlot slot;
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return hash;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
    if (!SodiumReady() || !IsPasswordHash(hash)) return false;
    HashSlot slot;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool IsPasswordHash(std::string_view stored) {
    return stored.size() < crypto_pwhash_STRBYTES && stored.starts_with(crypto_pwhash_argon2id_STRPREFIX);
}

}  // namespace lc
