#pragma once
#include <string>

namespace lc {

struct Game;

// Runs the client's handler of a menu item by its caption; false when the item has none here.
bool RunMenuCommand(Game& game, const std::string& caption);

}  // namespace lc
