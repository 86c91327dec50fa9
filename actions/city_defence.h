#pragma once
// Strengthening a city's defence for 10 gold: each band of defence draws on another attribute
// of the general, the higher bands more slowly.
#include <string>

namespace lc {

class GameEntity;
struct Game;

inline constexpr int kCityDefenceFee = 10;

// What one strengthening step by general g adds to a city of defence d, and how the text tells it.
struct DefenceGain {
    int gain = 0;
    std::string phrase;
};
DefenceGain DefenceGainFor(const GameEntity& g, int defence);

// Choice 5 of the city-action menu in an own city or for a general on garrison duty (after the
// menu's busy check): raises the defence of his garrison city when it lies elsewhere, else of
// the city where the player stands, and sends CityDefenceReport. A lord is refused, and so is a
// city above defence 990. Window thread; called without the world lock held.
void StrengthenCityDefence(Game& game, int p);

}  // namespace lc
