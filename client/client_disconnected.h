#pragma once

namespace lc {

struct Game;

// The client control's disconnected event: the server closed the connection or the network
// failed. The sound "offline", an empty selection list, nothing active, and a line in the
// display box with what to do next; before the game has started the connect commands come back.
void OnClientDisconnected(Game& game);

}  // namespace lc
