#pragma once
// What the program does once the game's fatal-error handler has run (the error is then on the
// clipboard): the error goes to the terminal, is shown in a box on the window thread, and the
// program ends. An error met on another thread waits for the window thread to show it, so that
// the clipboard copy, queued there before, is made and the text is not lost.
#include <QString>

#include <functional>

#include "platform/runtime_error.h"

namespace lc {

// showBox shows the message and returns when the person has closed it; end ends the program.
// Both run on the window thread. An error on another thread whose box the window thread does
// not take up within waitMs (it is itself waiting for that thread) ends the program from there.
FatalExit MakeQtFatalExit(std::function<void(const QString& message)> showBox, std::function<void()> end,
                          int waitMs = 10000);

// The program's: a critical message box, then the end with exit code 1.
FatalExit QtFatalExit();

}  // namespace lc
