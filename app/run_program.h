#pragma once
#include <functional>

#include "platform/platform.h"

namespace lc {

struct Game;

// Binds the window's keys and menu commands, the timer and both TCP controls to the game. The
// server control listens at once, but what it receives waits, in order, until the returned
// function lets it in: call it once the start-up sequence has filled the world.
[[nodiscard]] std::function<void()> ConnectWindowEvents(Game& game);

// The window's created event, guarded like every other event, and then the messages that
// arrived meanwhile are let in. startedUp runs once start-up has ended (after the sound "ok").
void RunWindowCreated(Game& game, const std::function<void()>& letMessagesIn, std::function<void()> startedUp = {});

// The program's life on the given services: the world is built, the window shown (its
// created event runs the start-up sequence), the loop runs until the window is gone, and the
// world is torn down. Returns the program's exit code. endOnSignals: from before the welcome
// box on, SIGTERM, SIGINT and SIGHUP end the program as QuitOnSignal says.
int RunProgram(Platform& platform, const std::function<void()>& showWindow, const std::function<void()>& runLoop,
               bool endOnSignals = false);

}  // namespace lc
