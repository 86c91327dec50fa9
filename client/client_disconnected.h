#pragma once

namespace lc {

struct Game;

// The client control's disconnected event: the server closed the connection or the network
// failed. The sound "offline", an empty selection list, nothing active.
void OnClientDisconnected(Game& game);

}  // namespace lc
