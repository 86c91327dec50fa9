#pragma once
// Finding a player's record by the connection it is online on, and the sender check of the
// "qq", "pp", "kk" and "mm" messages (the test itself is IsSendersIndex of world_query.h): a
// message that names the sender's own player index is acted on only when that index is a record
// online on the very connection the message came from. Callers hold the world lock.
#include <optional>
#include <string>
#include <string_view>

#include "core/world.h"
#include "platform/client_address.h"

namespace lc {

// 1..Count() of the player table.
bool IsPlayerIndex(const World& world, int index);
// The first / last record online on that connection; 0 when none. An empty address matches none.
int FirstRecordOf(const World& world, const std::string& address);
int LastRecordOf(const World& world, const std::string& address);
// The sender's own index of a "qq", "pp", "kk" or "mm" message ("%6d" at bytes 3-8) when it
// passes the sender check; nullopt when the field is no index or belongs to someone else.
std::optional<int> CheckedSenderIndex(const World& world, std::string_view message, const std::string& sender);
// The one rule for nicknames: spaces at the ends do not tell two names apart.
bool SameNickname(std::string_view a, std::string_view b);
// A record that plays: named, and holding a general of the roster.
bool IsPlayingRecord(const World& world, int index);
// Slot k has no player any more (his game given up, or the slot taken up by a newcomer): nobody
// stays in a duel with it, owes it an answer or counts a duel's end against it.
void ForgetPlayerAt(World& world, int k);

}  // namespace lc
