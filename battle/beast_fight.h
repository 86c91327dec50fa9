#pragma once
// Hunts of the roaming beasts.
#include <string_view>

namespace lc {

struct Game;

// kind 16..25, damage the HP that another head of the beast lost elsewhere (0 none). Wounds
// the beast of a hunt under way, or starts a new hunt. Window thread; call without the lock.
void StartBeastFight(Game& game, int kind, int damage);

// BeastEncounter "iioo": StartBeastFight with its kind and damage; a text that does not read,
// or a kind that is no beast, is dropped.
void HandleBeastEncounter(Game& game, std::string_view text);

}  // namespace lc
