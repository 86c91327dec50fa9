#pragma once
// The peer messages ("kk") that the server relays from another player's client: each goes to
// the battle code that acts on it, or is answered here (the own record for a player who asks,
// a text to show). Texts as the server forwards them: "kk", the sender's index, the sub-code
// and the body. Window thread; called without the world lock.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// Every relayed "kk" text: hands it on by its sub-code; an unknown sub-code, or a text that
// does not read, is dropped.
void HandlePeerRelay(Game& game, std::string_view text);

// PeerRecordQuery "kkaa": the own record goes back to the asking player.
void HandlePeerRecordQuery(Game& game, std::string_view text);
// PeerText "kkdd": the text replaces the display box's.
void ShowPeerText(Game& game, std::string_view text);

// requester: the asking player's index as received ("%6d"). The record goes out as PeerText; a
// failed send shows the connection failure.
void SendRecordToPeer(Game& game, int requester);

// The own record as another player reads it: score, gold, battle counters and every own
// general's stamina and troops. Caller holds the world lock.
struct WorldState;
std::string OwnRecordText(const WorldState& world);

}  // namespace lc
