#pragma once
// Battles of a task: the bandits of a suppression, the wanted man, the robbers of an escort.
#include <string>

namespace lc {

struct Game;
struct WorldState;

// Builds the enemies of currentTask, enters the battle and puts the first enemy forward.
// Window thread; call without the world lock.
void StartTaskBattle(Game& game);

// The first step of entering a battle against the computer (shared with the beast fights): no
// player opponent, state 5, a fresh campaign and battle log, the own items' uses restored.
// Hold the lock.
void OpenComputerCampaign(WorldState& world, const std::string& opponentName);

// The rest of the entry, once the enemies are in enemyList: the input box disabled, StanceReport
// 5 to the server, the first enemy forward and the generals listed to send one out. False when
// the report could not be sent (the connection failure is shown; no enemy comes forward).
// Call without the lock.
bool EnterComputerBattle(Game& game);

}  // namespace lc
