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

}  // namespace lc
