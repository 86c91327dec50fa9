#pragma once
// The relay of peer messages: a client addresses a duel move, a text or a query to another
// player, and the server forwards it when both are online, or ends the battle of both when one
// has gone.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct World;

// Both are each other's opponent in a duel or a tournament match under way. A pending
// challenge is no such pair.
bool AreCurrentOpponents(const World& world, int a, int b);
// asked now owes asker one display text (the answer to a record query or a watch request).
// The caller holds the world lock.
void ExpectPeerAnswer(World& world, int asker, int asked);

// message: a whole "kk" text as the client sends it. Takes the world lock itself.
void RelayPeer(Game& game, std::string_view message, const std::string& sender);

}  // namespace lc
