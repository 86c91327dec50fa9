#pragma once
// The one number by which a player's strength is judged: sent with moves, challenges and
// tournament entries; 50 or less counts as a new player.
namespace lc {

struct WorldState;

// The sum over the own generals of rank + level of the equipped weapon + level of the worn
// armour, plus the profile's score div 30. An equipment id outside its table counts level 0.
// The caller holds the world lock.
int ComputeArmyPower(const WorldState& world);

}  // namespace lc
