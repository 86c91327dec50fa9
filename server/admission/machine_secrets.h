#pragma once
// The secrets by which a player's own machines are known (the policy is admission.h's). At each
// login the server gives the machine a secret of its own, to that connection alone, and the
// client keeps it for the server and nickname; the server keeps only digests, one per machine,
// for the last kMachinesKept machines of the nickname (and in the snapshot). A machine that
// logs in with its secret gets a new one in its place; the one it used stays its machine's too
// until the new one has been used once, so a line that drops before the new one arrives leaves
// the machine with a secret that still counts. Another machine gets one beside the others'. A
// wrong password sent with a machine's secret voids that machine's secrets: a secret seen by a
// stranger buys him one guess. The machine identity a client states at first contact proves
// nothing: anyone can say it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

struct Game;
struct PlayerRecord;

inline constexpr size_t kMachinesKept = 4;

// A fresh random secret: 32 hexadecimal digits; empty when no randomness was to be had.
std::string NewMachineSecret();
// The digest kept for a secret. A secret is long and random, so a fast hash keeps it safe.
std::string MachineSecretDigest(std::string_view secret);
// A stored value in the form MachineSecretDigest makes.
bool IsMachineSecretDigest(std::string_view stored);

// Forgets the digests of machines given one longest ago (the first), past kMachinesKept.
void KeepNewestMachines(std::vector<std::string>& digests);
// The machine of the record that the secret is one of: the digest of the secret given it last;
// empty for none (and for an empty secret).
std::string MachineOf(const PlayerRecord& record, std::string_view secret);
// Whether the secret is one of the record's machines'.
bool KnowsMachine(const PlayerRecord& record, std::string_view secret);
// Gives the machine of player k's connection a new secret, which goes to that connection: in
// place of `used` when that is one of his machines' (the login came with it), else beside the
// others, the machine given one longest ago forgotten past kMachinesKept. Caller holds the
// world lock.
void GiveMachineSecret(Game& game, int k, std::string_view used);
// A wrong password came with the secret: the machine it is one of is his no more.
void VoidMachineSecret(PlayerRecord& record, std::string_view secret);

}  // namespace lc
