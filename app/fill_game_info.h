#pragma once

namespace lc {

struct Game;

// The profile's title, version, about texts and roster range, the window caption, the
// vocabulary arrays and the combo tracker's one empty key item.
void FillGameInfo(Game& game);

}  // namespace lc
