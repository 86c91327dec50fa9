#pragma once
// A general who comes out of a hard fight alive may lose a piece of his gear on the
// battlefield: a part of his weapon or armour, or a leaf of one of his skills' manuals. The
// piece lies on the cell of the fight until a battlefield search picks it up.
namespace lc {

struct Game;

// Called for a duel result with the stamina the general had before the fight (the reports of
// its turns have changed the stored one since) and the one reported at its end. A cell holds each
// scrap at most once. On a drop, a news line is written and the player's client is sent the
// sound of the falling piece. The caller holds the world lock and has checked the player index
// and the general.
void DropBattleItem(Game& game, int playerIndex, int general, int staminaBefore, int reportedStamina);

}  // namespace lc
