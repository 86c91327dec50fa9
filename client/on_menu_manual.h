#pragma once

namespace lc {

struct Game;

// "操作说明(&O)": opens the operation manual beside the program in the browser.
void OnMenuManual(Game& game);

}  // namespace lc
