#pragma once
// The end of a won campaign, and the steps that the ends of a duel share.
#include <string_view>

namespace lc {

struct Game;
struct WorldState;

// The own general at position (1-based in ownGenerals) loses every battle modifier; HP above
// the maximum comes down to it. A position outside the list changes nothing. Hold the lock.
void ResetGeneralAfterBattle(WorldState& world, int position);

// ownFighter, enemyFighter, ownAction, enemyAction and comboTracker become blank copies; a
// held move of the opponent goes. Hold the lock.
void ResetBattleObjects(WorldState& world);

// The general in the field (if any) goes back into ownGenerals as he stands, without his battle
// modifiers. Hold the lock.
void BringFighterBack(WorldState& world);

// The player lost his own connection: a running duel ends on this side with no result (no win,
// no loss, nothing counted); the general comes back. Nothing outside a duel. Hold the lock.
void EndDuelWithoutResult(WorldState& world);

// Puts the next enemy of enemyList forward (preferring one above half strength) with its
// weapon and armour, the challenge and its shout. Nothing when enemyList is empty. Call
// without the lock.
void DrawNextEnemy(Game& game);

// The campaign is won: opponentGone true when the server reports the opponent gone or he stayed
// silent, false when he withdrew or a task battle has no enemy left. Call without the lock.
void WinCampaign(Game& game, bool opponentGone);

// OpponentGone "ddoff": WinCampaign(true) while in a duel against a player; else nothing.
void HandleOpponentGone(Game& game, std::string_view text);
// BattleWithdrawal "kkii" as relayed from the opponent: WinCampaign(false).
// Before either, the duel of the last turn ends as that turn settled it: lost when it took the own
// general off the field (LoseSettledFall), else won when the opponent's general fell in it
// (WinHeldDuel); when the last own general was lost, the game is over and no campaign is won.
void HandleBattleWithdrawal(Game& game, std::string_view text);

}  // namespace lc
