#pragma once
// The start of a battle against another player (a duel or a tournament fight), the challenge
// that leads to one, and sending a general into the current battle.
// Every function here runs on the window thread and is called without the world lock.
#include <string>
#include <string_view>

namespace lc {

class GameEntity;
struct Game;
struct WorldState;

// The cry of a general who takes the field as the opponent: his voice's shout.
std::string WarCry(const GameEntity& general);

// A general with less HP than this cannot be sent out.
inline constexpr int kWeakestFighterHp = 10;

// A duel opened by the server (cityCode x*10+y of the city this player defends, else 0), or a
// tournament fight when both ownGeneral and enemyGeneral are 1 or more (roster ids).
void EnterBattle(Game& game, int cityCode, int opponentIndex, const std::string& opponentNickname,
                 int ownGeneral = 0, int enemyGeneral = 0);

// Dispatcher handlers: BattleStart ("iiee") and ArenaMatchStart ("iinn"). A text that does not
// read is dropped. ArenaMatchStart takes the arena's 20 gold first while the arena list shows.
void HandleBattleStart(Game& game, std::string_view text);
void HandleArenaMatchStart(Game& game, std::string_view text);

// Enter on row `row` of the player list (ListMode::Players).
void ChallengePlayer(Game& game, int row);

// Enter on the generals list during a battle: position is the general's 1-based place in
// ownGenerals (the row's value).
void SendGeneralToBattle(Game& game, int position);

// Every own item starts a battle with its list position and its uses per battle (also the task
// and beast battles). Caller holds the world lock.
void ResetOwnItemUses(WorldState& world);

// The turn menus once both generals are in the field: ArrangeSkills, ApplyTurnUpkeep,
// ShowSkillMenu. Music is the caller's.
void OpenTurnMenus(Game& game);

}  // namespace lc
