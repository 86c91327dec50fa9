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

// Whether the stored digest is the digest of a secret, compared in constant time.
bool SameDigest(const std::string& stored, const std::string& digest) {
    return !digest.empty() && IsMachineSecretDigest(stored) && stored.size() == digest.size() &&
           sodium_memcmp(stored.data(), digest.data(), digest.size()) == 0;
}

// Forgets the machine, its secrets given and replaced.
void ForgetMachine(PlayerRecord& record, const std::string& machine) {
    std::erase(record.machineSecrets, machine);
    record.replacedSecrets.erase(machine);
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

std::string MachineOf(const PlayerRecord& record, std::string_view secret) {
    const std::string digest = MachineSecretDigest(secret);
    if (digest.empty()) return {};
    for (const std::string& given : record.machineSecrets) {
        if (SameDigest(given, digest)) return given;
        const auto replaced = record.replacedSecrets.find(given);
        if (replaced != record.replacedSecrets.end() && SameDigest(replaced->second, digest)) return given;
    }
    return {};
}

bool KnowsMachine(const PlayerRecord& record, std::string_view secret) { return !MachineOf(record, secret).empty(); }

void GiveMachineSecret(Game& game, int k, std::string_view used) {
    PlayerRecord& record = game.world.playerTable[k];
    const std::string secret = NewMachineSecret();
    if (secret.empty()) return;
    const std::string digest = MachineSecretDigest(secret);
    // The secret the login came with counts beside the new one until the new one has come back:
    // the line may drop before the new one reaches the machine. Any other it had goes.
    if (const std::string machine = MachineOf(record, used); !machine.empty()) {
        ForgetMachine(record, machine);
        record.replacedSecrets[digest] = MachineSecretDigest(used);
    }
    record.machineSecrets.push_back(digest);
    KeepNewestMachines(record.machineSecrets);
    std::erase_if(record.replacedSecrets, [&](const auto& entry) {
        return std::find(record.machineSecrets.begin(), record.machineSecrets.end(), entry.first) ==
               record.machineSecrets.end();
    });
    SendTo(game, record.clientAddress, MachineSecret{secret});
}

void VoidMachineSecret(PlayerRecord& record, std::string_view secret) {
    if (const std::string machine = MachineOf(record, secret); !machine.empty()) ForgetMachine(record, machine);
}

}  // namespace lc
