#include "server/server_snapshot.h"

#include "core/game.h"

namespace lc {

// The snapshot's file format arrives with the server's persistence; until then there is
// nothing of a server to keep, and saving writes nothing.
void SaveServerState(Game& game, const std::string& extension) {}

void RestoreServerState(Game& game) {}

}  // namespace lc
