#pragma once

namespace lc {

struct Game;

// Fills the selection list box with the own generals under a header line and enters
// ListMode::Generals. In a fight only the generals at the battle's cell are listed (the
// garrison of the city at stake, or those who garrison no city); each line's value is the
// general's index in ownGenerals. Window thread; called without the world lock held.
void ShowOwnGeneralsList(Game& game);

}  // namespace lc
