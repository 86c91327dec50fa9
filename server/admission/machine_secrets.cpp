#include "server/admission/machine_secrets.h"

#include <sodium.h>

#include <algorithm>

#include "core/game.h"
#include "server/server_send.h"

namespace lc {
namespace {

constexpr size_t kSecretBytes = 16;
constexpr size_t kDigestBytes = 32;

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string Hex(const unsigned char* bytes, size_t count) {
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return hex;
}

bool IsLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool Matches(const std::string& digest, std::string_view secret) {
    if (secret.empty() || !IsMachineSecretDigest(digest)) return false;
    const std::string got = MachineSecretDigest(secret);
    return got.size() == digest.size() && sodium_memcmp(got.data(), digest.data(), got.size()) == 0;
}

}  // namespace

std::string NewMachineSecret() {
    if (!SodiumReady()) return {};
    unsigned char bytes[kSecretBytes];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string MachineSecretDigest(std::string_view secret) {
    if (!SodiumReady() || secret.empty()) return {};
    unsigned char digest[kDigestBytes];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return Hex(digest, sizeof digest);
}

bool IsMachineSecretDigest(std::string_view stored) { return stored.size() == kDigestBytes * 2 && IsLowerHex(stored); }

void KeepNewestMachines(std::vector<std::string>& digests) {
    if (digests.size() > kMachinesKept)
        digests.erase(digests.begin(), digests.end() - static_cast<std::ptrdiff_t>(kMachinesKept));
}

bool KnowsMachine(const PlayerRecord& record, std::string_view secret) {
    return std::any_of(record.machineSecrets.begin(), record.machineSecrets.end(),
                       [&](const std::string& digest) { return Matches(digest, secret); });
}

void GiveMachineSecret(Game& game, int k, std::string_view used) {
    PlayerRecord& record = game.world.playerTable[k];
    VoidMachineSecret(record, used);
    const std::string secret = NewMachineSecret();
    if (secret.empty()) return;
    record.machineSecrets.push_back(MachineSecretDigest(secret));
    KeepNewestMachines(record.machineSecrets);
    SendTo(game, record.clientAddress, MachineSecret{secret});
}

void VoidMachineSecret(PlayerRecord& record, std::string_view secret) {
    std::erase_if(record.machineSecrets, [&](const std::string& digest) { return Matches(digest, secret); });
}

}  // namespace lc
