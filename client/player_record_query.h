#pragma once

namespace lc {

struct Game;

// Asks another player's client for his record (PeerRecordQuery); he answers with a PeerText.
// "busy" while the busy counter runs.
void RequestPlayerRecord(Game& game, int player);

}  // namespace lc
