#pragma once
// Battles of a task: the bandits of a suppression, the wanted man, the robbers of an escort.
#include <string>

namespace lc {

struct Game;

// Builds the enemies of currentTask, enters the battle and puts the first enemy forward.
// Window thread; call without the world lock.
void StartTaskBattle(Game& game);

// The entry shared with the beast fights, after the enemies are in enemyList: tells the server
// the player is in a task battle (state 5) and puts the first enemy forward. False when the
// StanceReport could not be sent (the connection failure is shown; no enemy comes forward).
bool EnterComputerBattle(Game& game);

}  // namespace lc
