#pragma once
// Taunts (Ctrl + digit) and emoticons (Shift + digit) of a player duel, sent and received.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct WorldState;

// The sound of phrase 1..20 said by a general of the given voice: a taunt (1..10) is his voice
// in the taunt's mood, an emoticon (11..20) "bq_" + (phrase - 10). Caller holds the world lock.
std::string PhraseSound(const WorldState& world, int voice, int phrase);

// type 1 a taunt of the own general, 2 an emoticon; keyCode the digit key's code ('0'..'9').
// Window thread; call without the world lock.
void SendBattleTaunt(Game& game, int type, int keyCode);

// Shows and plays a phrase (1..20) that the peer's general (roster id) sent.
void ShowPeerTaunt(Game& game, int general, int phrase);

// PeerTaunt "kkbb" as the server relays it; a text that does not read is dropped.
void HandlePeerTaunt(Game& game, std::string_view text);

}  // namespace lc
