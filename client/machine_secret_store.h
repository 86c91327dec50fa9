#pragma once
// The secrets servers gave this machine, one per server (address and port) and nickname, kept
// in settings.ini (0600) so that the server knows the machine when the player comes back. They
// are never shown, and each goes only to the server that gave it.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// What the player is told, once, when a secret cannot be saved in settings.ini: the file cannot
// take it, or another copy of the program keeps the file to itself for now.
extern const char* const kSecretNotSaved;
extern const char* const kSecretNotSavedYet;

// "iiss": keeps the secret for the server and nickname of this game: the one given with the lord or
// the resumed game, and no later one.
void KeepMachineSecret(Game& game, std::string_view text);
// The secret kept for that server (the address as typed, with the port setting where it names
// no port) and nickname; empty when there is none.
std::string KeptMachineSecret(Game& game, const std::string& serverAddress, const std::string& nickname);

}  // namespace lc
