#pragma once
// The top-level handler of every message a client sends to the server: a table from the
// message code to the handler that owns it. A code without a handler is ignored.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// text is one whole message, sender the "ip:port" of the connection it came from. Runs on the
// connection's worker, without the world lock held: every handler takes it itself, and each one
// that acts on the sender's own player index first checks that the index is the sender's.
void DispatchClientMessage(Game& game, std::string_view text, const std::string& sender);

}  // namespace lc
