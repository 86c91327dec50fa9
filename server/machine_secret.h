#pragma once
// The secret by which a player's own machine is known: the server makes a new one at each
// successful login and gives it to that connection alone; the client keeps it for the server
// and nickname. Only its digest is kept on the server (and in the snapshot). The machine
// identity a client states at first contact proves nothing: anyone can say it.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// A fresh random secret: 32 hexadecimal digits; empty when no randomness was to be had.
std::string NewMachineSecret();
// The digest kept for a secret. A secret is long and random, so a fast hash keeps it safe.
std::string MachineSecretDigest(std::string_view secret);
// A new secret for player k's machine: its digest replaces the old one and the secret goes to
// his connection. Caller holds the world lock.
void GiveMachineSecret(Game& game, int k);
// True when secret is the one whose digest is kept; never for an empty one.
bool MachineSecretMatches(const std::string& digest, std::string_view secret);
// A stored value in the form MachineSecretDigest makes.
bool IsMachineSecretDigest(std::string_view stored);

}  // namespace lc
