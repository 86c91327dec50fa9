#pragma once
// A general who comes out of a hard fight alive may lose a piece of his gear on the
// battlefield: a part of his weapon or armour, or a leaf of one of his skills' manuals. The
// piece lies on the cell of the fight until a battlefield search picks it up.
namespace lc {

struct Game;

// Called for a duel result before its values are stored, so that the general's stamina is
// still the one he had before the fight. A cell holds each scrap at most once. On a drop, a
// news line is written and the player's client is sent the sound of the falling piece. The
// caller holds the world lock and has checked the player index and the general.
void DropBattleItem(Game& game, int playerIndex, int general, int reportedStamina);

}  // namespace lc
