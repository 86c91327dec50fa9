#pragma once
// A client has waited for its duel opponent in vain: it leaves the battle. An opponent who is
// still connected is cut off (the client-left handling then makes him pay for leaving), but only
// when the server itself has heard nothing from him in the duel for the whole wait; otherwise
// the duel simply ends for him as well.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// How long a duellist may stay silent before his opponent's time-out cuts him off.
inline constexpr long long kDuelSilenceMs = 45'000;

// message: a whole OpponentTimeout "qq" text. Takes the world lock itself.
void HandleOpponentTimeout(Game& game, std::string_view message, const std::string& sender);

// The server heard from this player in his duel: it began, or he relayed a message to his
// opponent. The caller holds the world lock.
void HeardFromDuellist(Game& game, int playerIndex);

}  // namespace lc
