#pragma once
#include <string_view>

namespace lc {

struct Game;

// The client control's data-arrived event: hands one whole message from the server to the
// handler of its catalogue key. A key without a handler, the liveness probe among them, and
// a message that does not read are dropped. Window thread; called without the world lock.
void DispatchServerMessage(Game& game, std::string_view text);

}  // namespace lc
