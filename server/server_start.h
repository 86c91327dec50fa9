#pragma once
// Building a server on this instance (the menu command "建立服务器(&S)"), and once it is
// built, viewing its address and changing its player limit with the same command.
namespace lc {

struct Game;

// Window thread. Asks the player limit (15-44) until it is valid; the first time it also makes
// this instance the server: lords in play, host name, external address (copied to the
// clipboard and shown), window caption and menus, the proclamation list, the timer at 1000 ms,
// and the saved world restored.
void OnMenuBuildServer(Game& game);

// Builds the server as the first command does, for a host that runs unattended: the limit is
// given, and nothing is asked or shown in a box (the addresses are in the display box). False
// when it could not be built (the port is taken).
bool BuildServerUnattended(Game& game, int limit);

}  // namespace lc
