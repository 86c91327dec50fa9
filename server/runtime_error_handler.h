#pragma once
#include <string>

namespace lc {

struct Game;

// The fatal-error handler: copies the error to the clipboard and, on a server with players,
// stops the timer, waits for the save thread (at most 1000 ms) and saves the snapshot.
// Returns 0: the platform then shows the error and ends the program.
int HandleRuntimeError(Game& game, int code, const std::string& text);

// Installs HandleRuntimeError for this game as the platform's fatal-error handler.
void RegisterRuntimeErrorCallback(Game& game);

}  // namespace lc
