#pragma once
#include <string>
#include <vector>

namespace lc {

struct Game;

// Runs the client's handler of a menu item by its caption; false when the item has none here.
bool RunMenuCommand(Game& game, const std::string& caption);

// The caption of every menu item the client handles, including captions an item takes while
// the program runs ("查看/修改服务器参数(&S)"), in table order.
std::vector<std::string> MenuCommandCaptions();

}  // namespace lc
