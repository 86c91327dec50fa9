#pragma once
#include <string>

namespace lc {

struct Game;

// A send to the server that did not go out: the failure text in the display box, the sound
// "offline", and nothing active any more (ListMode::Idle).
void ShowConnectionFailure(Game& game);

// Sends one message to the server; on failure shows ShowConnectionFailure and returns false.
// Callers that ignore a failed send use the client control directly.
bool SendToServer(Game& game, const std::string& message);

}  // namespace lc
