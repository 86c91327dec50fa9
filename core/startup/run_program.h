#pragma once
#include <functional>

#include "platform/platform.h"

namespace lc {

struct Game;

// Binds the window's keys and menu commands, the timer and both TCP controls to the game.
void ConnectWindowEvents(Game& game);

// The program's life on the given services: the world is built, the window shown (its
// created event runs the start-up sequence), the loop runs until the window is gone, and the
// world is torn down. Returns the program's exit code.
int RunProgram(Platform& platform, const std::function<void()>& showWindow, const std::function<void()>& runLoop);

}  // namespace lc
