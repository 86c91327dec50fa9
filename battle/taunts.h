#pragma once
// Taunts (Ctrl + digit) and emoticons (Shift + digit) of a player duel, sent and received.
#include <string_view>

namespace lc {

struct Game;

// type 1 a taunt of the own general, 2 an emoticon; keyCode the digit key's code ('0'..'9').
// Window thread; call without the world lock.
void SendBattleTaunt(Game& game, int type, int keyCode);

// Shows and plays a phrase (1..20) that the peer's general (roster id) sent.
void ShowPeerTaunt(Game& game, int general, int phrase);

// PeerTaunt "kkbb" as the server relays it; a text that does not read is dropped.
void HandlePeerTaunt(Game& game, std::string_view text);

}  // namespace lc
