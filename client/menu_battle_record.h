#pragma once
#include <string>

namespace lc {

struct Game;
struct WorldState;

// "查看本次战绩(&H)": in a fight the own fighting general's status ("ban" with none out);
// otherwise the player's record in the display box with "check". Nothing is sent.
void OnMenuBattleRecord(Game& game);

// The record's text: score and gold, the new-player mark, generals, task, items, scraps,
// battle counts and history. Caller holds the world lock.
std::string BattleRecordText(const WorldState& world);

}  // namespace lc
